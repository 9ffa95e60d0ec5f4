/*
 * Switches the neighbours' animators on and off by their distance from the local avatar. OnStart
 * collects them, and OnUpdate then goes round the list, one animator per frame. While there is no
 * local avatar, FreezeAll stops them all, once, until an avatar is back.
 */
#include "ui/scene_helpers/npc_animator_culler.h"

#include "avatar/neighbours/talking_npc.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"

namespace pimlet {

void NPCAnimatorCuller::Describe(Fields& fields) {
    fields("startCullingDistanceSq", m_startCullingDistanceSq)("startCullingDistanceSqAndroid",
                                                               m_startCullingDistanceSqAndroid);
    fields("animators", m_animators);
}

void NPCAnimatorCuller::OnStart() {
    for (const TalkingNPC* neighbour : Scene::FindAll<TalkingNPC>(Inactive::Include)) {
        if (auto* animator = neighbour->Object().GetInChildren<Animator>(Inactive::Include))
            m_animators.emplace_back(animator);
    }
}

void NPCAnimatorCuller::OnUpdate() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // When the avatar returns, the animators are not all woken together: each waits for its turn
    // in the round.
    if (!pimlet) return FreezeAll();
    m_allCulled = false;
    // Also keeps the modulo below from dividing by zero.
    if (m_animators.empty()) return;

    // Squared distances spare a square root: 2500 stands for 50 units and 900 for 30.
    const float limit = MobileManager::IsMobilePlatform() ? m_startCullingDistanceSqAndroid : m_startCullingDistanceSq;
    if (const Ref<Animator>& animator = m_animators[m_index]) {
        animator->SetEnabled(DistanceSq(animator->Object().Position(), pimlet->Object().Position()) < limit);
    }
    // Moves on past an empty reference too. With 40 animators, each is judged every 40th frame.
    m_index = (m_index + 1) % m_animators.size();
}

void NPCAnimatorCuller::FreezeAll() {
    if (std::exchange(m_allCulled, true)) return;
    for (const Ref<Animator>& animator : m_animators) {
        // Those that are already off are left as they are.
        if (!animator || !animator->IsEnabled()) continue;
        // Or one that was never in view would stand in no pose at all.
        animator->Advance(0);
        animator->PoseParts();
        animator->SetEnabled(false);
    }
}

} // namespace pimlet
