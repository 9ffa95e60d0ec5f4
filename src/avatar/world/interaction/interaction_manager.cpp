#include "avatar/world/interaction/interaction_manager.h"

#include "avatar/networked_pimlet.h"
#include "avatar/world/interaction/interaction_prompt.h"
#include "core/game_manager.h"
#include "engine/base/process_wide.h"
#include "engine/content/object_template.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

struct Claim {
    Ref<const Component> owner;
    std::function<bool()> isClaimed;
};

ProcessWide<std::vector<Claim>> s_claims;

} // namespace

void InteractionManager::Bootstrap() {
    if (IsInstanced()) return;
    if (auto* found = Scene::Find<InteractionManager>(Inactive::Include)) return found->Object().SetActive(true);
    if (const auto source = ObjectTemplate::Find(RESOURCES_TEMPLATE)) source.Instantiate().SetActive(true);
}

bool InteractionManager::IsInteractUnclaimed() {
    if (IsInstanced() && Instance()->HasCandidate()) return false;
    return std::ranges::none_of(*s_claims, [](const Claim& claim) { return claim.owner && claim.isClaimed(); });
}

void InteractionManager::AddInteractClaim(const Component& owner, std::function<bool()> isClaimed) {
    std::erase_if(*s_claims, [](const Claim& claim) { return !claim.owner; });
    s_claims->push_back({&owner, std::move(isClaimed)});
}

void InteractionManager::Describe(Fields& fields) {
    fields("prompt", m_prompt);
}

// Unlike other singletons it goes with its scene, as its candidates do.
void InteractionManager::ClaimInstance() {
    if (s_instance && s_instance.Get() != this) return Object().Destroy();
    s_instance = this;
}

void InteractionManager::OnDisable() {
    m_current = {};
    ShowPrompt();
}

void InteractionManager::Register(IInteractable* interactable, Collider* zone) {
    if (!interactable) return;
    const Candidate candidate{interactable, dynamic_cast<Component*>(interactable), zone, zone != nullptr};
    const auto known = std::ranges::find(m_candidates, interactable, &Candidate::Get);
    if (known == m_candidates.end()) return m_candidates.push_back(candidate);
    *known = candidate;
}

void InteractionManager::Unregister(IInteractable* interactable) {
    std::erase_if(m_candidates, [&](const Candidate& candidate) { return candidate.Interactable == interactable; });
    if (m_current.Interactable == interactable) m_current = {};
}

void InteractionManager::InteractWithCurrent() {
    if (HasCandidate() && Current()->CanInteract()) Current()->Interact();
}

void InteractionManager::OnUpdate() {
    m_current = FindBest();
    ShowPrompt();
    if (HasCandidate() && Input::Pressed(INTERACT_ACTION) && !UIManager::IsGameplayInputBlocked())
        Current()->Interact();
}

// The distance counts along the ground, since an anchor's height is where its prompt floats and says nothing about how
// near the thing is. It counts half as much again for what stands beside the avatar and twice for what stands behind
// it, so that of two things whose zones overlap the one that the player faces wins. Of two that come out even, the
// one that was registered later wins.
InteractionManager::Candidate InteractionManager::FindBest() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return {};
    const Vec3 position = pimlet->Object().Position();
    const Vec3 facing = Normalized(Horizontal(pimlet->Object().Forward()));
    std::erase_if(m_candidates,
                  [&](const Candidate& candidate) { return !candidate.Get() || !candidate.IsInRangeOf(position); });

    Candidate best;
    float bestCost = std::numeric_limits<float>::max();
    for (const Candidate& candidate : m_candidates) {
        if (!candidate.Interactable->CanInteract()) continue;
        const SceneObject* anchor = candidate.Interactable->PromptAnchor();
        const float cost = anchor ? ReachCost(anchor->Position() - position, facing) : 0;
        if (cost > bestCost) continue;
        best = candidate;
        bestCost = cost;
    }
    return best;
}

float InteractionManager::ReachCost(Vec3 offset, Vec3 facing) {
    const Vec3 along = Horizontal(offset);
    const float distance = glm::length(along);
    if (distance < 1e-4f) return 0;
    const float facingCos = glm::dot(along / distance, facing);
    return distance * (1.5f - 0.5f * facingCos);
}

bool InteractionManager::Candidate::IsInRangeOf(Vec3 position) const {
    if (!HasZone) return true;
    return Zone && Zone->IsActiveAndEnabled() &&
           Zone->WorldBounds().Expanded(ZONE_BOUNDS_MARGIN / 2).Contains(position);
}

void InteractionManager::ShowPrompt() {
    if (!m_prompt) return;
    const std::string text = CurrentPrompt();
    text.empty() ? m_prompt->Hide() : m_prompt->Show(text, Current()->PromptAnchor());
}

} // namespace pimlet
