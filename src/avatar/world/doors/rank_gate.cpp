/*
 * Opens or shuts a guarded entrance by comparing the local avatar's rank with a minimum at short
 * intervals. OnCreate notes where each guard stands when the gate is shut, and OnUpdate calls
 * Apply only when the answer changes. Apply then sets the barriers, the guards and the talker's
 * text together.
 */
#include "avatar/world/doors/rank_gate.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/localization/localized_text.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"

namespace pimlet {

void RankGate::Guard::Describe(Fields& fields) {
    fields.Required("npc", Npc)("openOffset", OpenOffset);
}

void RankGate::Describe(Fields& fields) {
    fields("minimumRank", m_minimumRank)("guards", m_guards)("barriers", m_barriers);
    fields("moveDuration", m_moveDuration)("animateDistance", m_animateDistance);
    fields("talkerText", m_talkerText)("blockedKey", m_blockedKey)("welcomeKey", m_welcomeKey);
}

void RankGate::OnCreate() {
    // Must be read before the first Apply, which measures each place from it and may move the
    // guard.
    for (Guard& guard : m_guards) guard.ClosedLocalPosition = guard.Npc->LocalPosition();
}

// So that the guards do not breathe in step.
void RankGate::OnStart() {
    for (const Guard& guard : m_guards) {
        if (auto* animator = guard.Npc->GetInChildren<Animator>()) {
            animator->Play(animator->CurrentState().name, Random::Shared().Value());
        }
    }
}

void RankGate::OnUpdate() {
    // Unscaled time keeps the checks going at the same pace when game time is slowed.
    if (Clock::UnscaledTime() < m_nextCheckTime) return;
    m_nextCheckTime = Clock::UnscaledTime() + CHECK_INTERVAL;
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    const bool open = pimlet->CurrentRank() >= m_minimumRank;
    if (m_open == open) return;
    const bool isNear = glm::distance(pimlet->Object().Position(), Object().Position()) < m_animateDistance;
    // The first result is applied without a slide, so a gate that is already open does not visibly
    // open as the player appears.
    Apply(open, m_open.has_value() && isNear);
}

void RankGate::OnDestroy() {
    for (Guard& guard : m_guards) guard.Move.Kill();
}

void RankGate::Apply(bool open, bool animate) {
    m_open = open;
    for (Ref<Collider> barrier : m_barriers) barrier->SetEnabled(!open);
    for (Guard& guard : m_guards) {
        // A rank that changes in mid-slide would otherwise leave two moves pulling at one guard.
        guard.Move.Kill();
        const Vec3 place = guard.ClosedLocalPosition + (open ? guard.OpenOffset : Vec3{});
        if (animate) {
            guard.Move = Tween::LocalMove(*guard.Npc, place, m_moveDuration).With(Ease::InOutSine);
        } else {
            guard.Npc->SetLocalPosition(place);
        }
    }
    if (m_talkerText) m_talkerText->SetReference({std::string(L10n::NPC), open ? m_welcomeKey : m_blockedKey});
}

} // namespace pimlet
