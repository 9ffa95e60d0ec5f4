// Turns each client that has loaded the world into an avatar, and keeps two values for the whole server: how many
// players are online, and whether prop disguises are allowed.
#pragma once

#include "engine/base/math.h"
#include "engine/base/refusal_log.h"
#include "engine/net/net_component.h"

namespace pimlet {

class NetworkedPimlet;
class PimletSkinData;
class PimletSkinDatabase;

class PimletSpawner : public NetComponent {
public:
    static constexpr std::string_view PROP_DISGUISES_ENABLED_KEY = "PROP_DISGUISES_ENABLED";

    // Null outside the main scene.
    static PimletSpawner* Instance() { return s_instance.Get(); }
    static const PimletSkinDatabase* SkinDatabase();
    static bool OwnsPimlet(const Connection& connection);

    void Describe(Fields& fields) override;

    int32_t OnlinePlayerCount() const { return m_onlinePlayerCount; }
    bool PropDisguisesEnabled() const { return m_propDisguisesEnabled; }
    const std::vector<Ref<SceneObject>>& Spawns() const { return m_spawns; }

    NetworkedPimlet* SpawnBot_Server(const PimletSkinData& skin, const std::string& userName, Vec3 position,
                                     Quat rotation);
    void SetPropDisguisesEnabled_Server(bool enabled);
    // Asks the server for this client's avatar. The server asks for it once, when the client has loaded the world.
    void SendCharacterData();

    // On the server and on clients, with the user name and the client id. A client hears no OnSpawned for the avatars
    // that were there before it.
    Signal<NetworkedPimlet&, const std::string&> OnSpawned;
    Signal<NetworkedPimlet&, int> OnDespawned;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void RefreshOnlineCount();
    void SpawnCharacter(Connection& sender, int32_t skinId, const std::string& requestedName);
    SceneObject* NextSpawn();
    NetworkedPimlet* SpawnPimlet(const PimletSkinData& skin, const std::string& userName, Vec3 position, Quat rotation,
                                 Connection* owner);

    static inline Ref<PimletSpawner> s_instance;

    Synced<int32_t> m_onlinePlayerCount{this, 0};
    Synced<bool> m_propDisguisesEnabled{this, 1, true};
    ServerCall<int32_t, std::string> RpcSpawnCharacter_Server{this, 0, From::AnyClient, &PimletSpawner::SpawnCharacter};
    TargetCall<> RpcAskCharacterData_Client{this, 1, &PimletSpawner::SendCharacterData};

    std::vector<Ref<SceneObject>> m_spawns;
    size_t m_nextSpawnIndex = 0;
    // A client may ask again as often as it likes.
    RefusalLog m_ignoredRequests{LogLevel::Warning};
};

} // namespace pimlet
