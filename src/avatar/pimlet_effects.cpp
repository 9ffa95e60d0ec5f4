/*
 * Plays an avatar's achievement, rank and teleport bursts. The owner's Play methods send a server
 * call, a Relay method on the server decides whether it passes, and a Show method then runs on the
 * other clients. The relay leaves the owner out, so a Show call inside a Play method is what the
 * owner sees, without waiting for the server.
 */
#include "avatar/pimlet_effects.h"

#include "avatar/effects/player_spawn_fx.h"
#include "avatar/networked_pimlet.h"
#include "core/progress_manager.h"

namespace pimlet {

void PimletEffects::PlayAchievement() {
    if (!m_avatar.IsOwner()) return;
    ShowAchievement();
    RpcServer_AchievementFx();
}

void PimletEffects::PlayRankUpFx(Rank rank) {
    if (!m_avatar.IsOwner()) return;
    ShowRankUp(rank);
    RpcServer_RankUpFx();
}

void PimletEffects::PlayTeleportDeparture() {
    if (m_avatar.IsOwner()) RpcServer_TeleportFx(false, m_avatar.Object().Position());
}

void PimletEffects::PlayTeleportArrival(Vec3 position) {
    if (!m_avatar.IsOwner()) return;
    ShowTeleport(true, position);
    RpcServer_TeleportFx(true, position);
}

void PimletEffects::RelayAchievement() {
    if (m_achievementLimit.TryPass()) RpcClient_AchievementFx();
}

// Only a rank that the points bear out, and each only once.
void PimletEffects::RelayRankUp() {
    const ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return;
    // The owner's call carries no rank, so it is worked out here from the server's points.
    // Climbing two ranks between calls gives one burst, for the higher.
    const Rank rank = progress->GetRank(static_cast<NetworkedPimlet&>(m_avatar).AchievementPoints());
    if (rank <= m_rankUpFxRank) return;
    m_rankUpFxRank = rank;
    RpcClient_RankUpFx(rank);
}

void PimletEffects::RelayTeleport(bool arrival, Vec3 position) {
    // The position is tested first, so that a non-finite one does not use up the cooldown. A burst
    // that comes too soon is dropped, not put off.
    if (IsFinite(position) && m_teleportLimit.TryPass()) RpcClient_TeleportFx(arrival, position);
}

void PimletEffects::ShowAchievement() {
    PlayerSpawnFX::PlayAchievement(m_avatar.Object());
}

void PimletEffects::ShowRankUp(Rank rank) {
    if (const ProgressManager* progress = ProgressManager::Instance()) {
        PlayerSpawnFX::PlayRankUp(m_avatar.Object(), progress->RowOf(rank).Color);
    }
}

void PimletEffects::ShowTeleport(bool arrival, Vec3 position) {
    arrival ? PlayerSpawnFX::PlaySpawn(position) : PlayerSpawnFX::PlayDespawn(position);
}

} // namespace pimlet
