/*
 * Follows whether the local player is in the area by the ground under the avatar, and ties to it
 * the double jump, the unstuck target and the presence text. OnUpdate feeds SetLocalPlayerHere,
 * which acts only on a change and forgets the checkpoint both on entry and on exit.
 */
#include "minigames/tower/only_up_area.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "engine/content/fields.h"

namespace pimlet {

void OnlyUpCheckpoint::Describe(Fields& fields) {
    fields("respawnPoint", m_respawnPoint);
}

void OnlyUpArea::Describe(Fields& fields) {
    fields.Required("startPoint", m_startPoint);
}

void OnlyUpArea::OnEnable() {
    UnstuckService::Register(*this, UNSTUCK_PRIORITY);
    RichPresenceManager::Register(this);
}

void OnlyUpArea::OnDisable() {
    UnstuckService::Unregister(*this);
    RichPresenceManager::Unregister(this);
    SetLocalPlayerHere(false);
}

void OnlyUpArea::OnUpdate() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return SetLocalPlayerHere(false);
    Collider* ground = pimlet->Character().Mover().GroundCollider();
    // In the air, or on top of another avatar, the last answer stands, so a jump does not count as
    // leaving.
    if (!ground || ground->Object().GetInParents<NetworkedPimlet>()) return;
    SetLocalPlayerHere(ground->Object().IsInside(Object()));
    // Elsewhere no checkpoint is noted, and TryUnstuck goes to the start point.
    if (m_isLocalPlayerHere && MobileManager::IsMobilePlatform()) NoteCheckpointUnder(*ground);
}

void OnlyUpArea::SetLocalPlayerHere(bool isHere) {
    if (std::exchange(m_isLocalPlayerHere, isHere) == isHere) return;
    m_checkpoint = nullptr;
    m_lastGround = nullptr;
    PimletUtils::SetOwnedDoubleJumpSuspended(*this, isHere, /*allowPropDisguise=*/true);
}

void OnlyUpArea::NoteCheckpointUnder(Collider& ground) {
    // Standing on the same collider skips the search through its parents.
    if (std::exchange(m_lastGround, &ground).Get() == &ground) return;
    OnlyUpCheckpoint* reached = ground.Object().GetInParents<OnlyUpCheckpoint>();
    const auto heightOf = [](const OnlyUpCheckpoint& checkpoint) { return checkpoint.RespawnPoint().Position().y; };
    // Only a higher checkpoint replaces the noted one: after heights 10 and 25, a fall back to 10
    // keeps 25.
    if (reached && (!m_checkpoint || heightOf(*reached) > heightOf(*m_checkpoint))) m_checkpoint = reached;
}

bool OnlyUpArea::TryUnstuck(NetworkedPimlet& pimlet) {
    if (!m_isLocalPlayerHere) return false;
    PimletUtils::TeleportWithFade(pimlet, m_checkpoint ? &m_checkpoint->RespawnPoint() : &StartPoint());
    return true;
}

std::optional<RichPresence> OnlyUpArea::TryGetPresence(const NetworkedPimlet& avatar) const {
    if (!m_isLocalPlayerHere) return std::nullopt;
    const float height = avatar.Object().Position().y - StartPoint().Position().y;
    // Height counts from the start point: 12.4 above it gives 12, and below it gives 0.
    return RichPresence{RichPresenceSituation::OnlyUp, std::max(RoundToInt(height), 0)};
}

} // namespace pimlet
