// The bursts round an avatar that its owner sets off and everybody sees. The server relays them, within limits.
#pragma once

#include "core/cooldown.h"
#include "core/rank.h"
#include "engine/base/math.h"
#include "engine/net/net_component.h"

namespace pimlet {

// A part of NetworkedPimlet that registers its calls on the avatar's own component. Their numbers,
// 4 to 9, must therefore stay apart from those of the avatar's other calls.
class PimletEffects {
public:
    static constexpr float ACHIEVEMENT_FX_MIN_INTERVAL = 1.0f;
    static constexpr float TELEPORT_FX_MIN_INTERVAL = 0.1f;

    explicit PimletEffects(NetComponent& avatar) : m_avatar(avatar) {}

    // Forgets the last rank relayed. Otherwise a new start on the same object would drop bursts up
    // to the rank reached before.
    void StartServer() { m_rankUpFxRank = Rank::NONE; }

    // These do nothing except on the owner.
    void PlayAchievement();
    void PlayRankUpFx(Rank rank);
    void PlayTeleportDeparture();
    void PlayTeleportArrival(Vec3 position);

private:
    void RelayAchievement();
    void RelayRankUp();
    void RelayTeleport(bool arrival, Vec3 position);
    void ShowAchievement();
    void ShowRankUp(Rank rank);
    void ShowTeleport(bool arrival, Vec3 position);

    // Must stay above the calls: members are initialised in the order of declaration, and each
    // call takes this reference's address.
    NetComponent& m_avatar;
    Cooldown m_achievementLimit{ACHIEVEMENT_FX_MIN_INTERVAL};
    Cooldown m_teleportLimit{TELEPORT_FX_MIN_INTERVAL};
    // The highest rank whose burst the server has relayed since StartServer. RelayRankUp passes
    // only a higher one.
    Rank m_rankUpFxRank = Rank::NONE;

    ServerCall<> RpcServer_AchievementFx{&m_avatar, 4, From::Owner, this, &PimletEffects::RelayAchievement};
    ObserversCall<> RpcClient_AchievementFx{&m_avatar, 5, To::AllButOwner, this, &PimletEffects::ShowAchievement};
    ServerCall<> RpcServer_RankUpFx{&m_avatar, 6, From::Owner, this, &PimletEffects::RelayRankUp};
    ObserversCall<Rank> RpcClient_RankUpFx{&m_avatar, 7, To::AllButOwner, this, &PimletEffects::ShowRankUp};
    ServerCall<bool, Vec3> RpcServer_TeleportFx{&m_avatar, 8, From::Owner, this, &PimletEffects::RelayTeleport};
    ObserversCall<bool, Vec3> RpcClient_TeleportFx{&m_avatar, 9, To::AllButOwner, this, &PimletEffects::ShowTeleport};
};

} // namespace pimlet
