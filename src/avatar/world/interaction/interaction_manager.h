// Chooses the nearest usable thing among those whose zone the local avatar stands in, counting what it faces as nearer,
// shows its prompt, and uses it when the interact button is pressed.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "core/singleton.h"

namespace pimlet {

class Collider;
class InteractionPrompt;

class InteractionManager : public Singleton<InteractionManager> {
public:
    static constexpr const char* INTERACT_ACTION = "Interact";
    static constexpr const char* RESOURCES_TEMPLATE = "InteractionManager";
    static constexpr float ZONE_BOUNDS_MARGIN = 8;

    // The start-up step: makes sure that there is a manager.
    static void Bootstrap();

    // Whether a press of the button is free for something else, like anchoring a disguise.
    static bool IsInteractUnclaimed();
    // For an activity that takes the button for itself at times. The claim ends with its owner.
    static void AddInteractClaim(const Component& owner, std::function<bool()> isClaimed);

    void Describe(Fields& fields) override;

    // With a zone, the candidate is also dropped when the avatar is far from that.
    void Register(IInteractable* interactable, Collider* zone = nullptr);
    void Unregister(IInteractable* interactable);

    IInteractable* Current() const { return m_current.Get(); }
    bool HasCandidate() const { return Current() != nullptr; }
    std::string CurrentPrompt() const { return HasCandidate() ? Current()->InteractionPrompt() : ""; }
    void InteractWithCurrent();

private:
    struct Candidate {
        IInteractable* Interactable = nullptr;
        Ref<Component> Owner;
        Ref<Collider> Zone;
        bool HasZone = false;

        IInteractable* Get() const { return Owner ? Interactable : nullptr; }
        bool IsInRangeOf(Vec3 position) const;
    };

    void ClaimInstance() override;
    void OnDisable() override;
    void OnUpdate() override;

    Candidate FindBest();
    // How far a thing is for choosing, from the avatar's feet to its anchor, along the ground and weighed by the
    // avatar's horizontal facing.
    static float ReachCost(Vec3 offset, Vec3 facing);
    void ShowPrompt();

    std::vector<Candidate> m_candidates;
    Candidate m_current;
    Ref<InteractionPrompt> m_prompt;
};

} // namespace pimlet
