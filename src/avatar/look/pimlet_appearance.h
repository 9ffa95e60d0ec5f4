// Which skin, hat and disguise an avatar has. The owner asks, the server checks and syncs an id, and every client
// applies it.
#pragma once

#include "core/cooldown.h"
#include "engine/net/net_component.h"

namespace pimlet {

class NetworkedPimlet;
struct HatData;
struct PropDisguiseData;

class PimletAppearance {
public:
    static constexpr float HAT_MIN_INTERVAL = 0.5f;
    static constexpr float PROP_DISGUISE_MIN_INTERVAL = 1.0f;

    explicit PimletAppearance(NetworkedPimlet& pimlet);

    void StartServer();
    void StartClient();
    void Stop();

    // These do nothing except on the owner. An id of -1 takes the hat or the disguise off. A hat asked for with
    // `announce` is named in the chat log once the server has put it on; one that the server refused is not.
    void RequestHat(int32_t hatId, bool announce = false);
    void RequestPropDisguise(int32_t propId);

    bool IsPropDisguiseBlocked() const { return m_isPropDisguiseBlocked; }
    void SetPropDisguiseBlocked(bool blocked);

    void SetPropDisguise_Server(int32_t propId);

private:
    enum class Effect { None, Play };

    void OnHatRequested(int32_t hatId);
    void OnPropDisguiseRequested(int32_t propId);
    void OnHatChanged(int32_t hatId);
    void AnnounceHat(const HatData& hat);
    void OnPropDisguiseChanged(int32_t propId);

    void ApplySkin(int32_t skinId);
    void ApplyHat(int32_t hatId, Effect effect);
    void ApplyPropDisguise(int32_t propId, Effect effect);
    void FitBodyTo(const PropDisguiseData* prop);

    NetworkedPimlet& m_pimlet;
    Cooldown m_hatLimit{HAT_MIN_INTERVAL};
    Cooldown m_propDisguiseLimit{PROP_DISGUISE_MIN_INTERVAL};
    bool m_isPropDisguiseBlocked = false;

    struct HatAnnouncement {
        int32_t hatId;
        double askedAt;
    };
    // Oldest first. An answer to one settles those asked before it too: the server took them or refused them.
    std::vector<HatAnnouncement> m_hatsToAnnounce;

    ServerCall<int32_t> RpcServer_SetPropDisguise;
    ServerCall<int32_t> RpcServer_SetHat;
};

} // namespace pimlet
