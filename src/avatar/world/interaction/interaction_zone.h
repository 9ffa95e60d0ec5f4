// On a trigger collider: offers an interactable to the player while the local avatar is inside.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "avatar/world/triggers/avatar_trigger.h"

namespace pimlet {

class InteractionZone : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

    // Whether the local avatar stands in a zone where its own name would stand before what it comes to read.
    static bool HidesOwnName();

private:
    void OnCreate() override;
    void OnDisable() override { Unregister(); }
    void OnAvatarEnter(NetworkedPimlet&) override;
    void OnAvatarExit() override;

    IInteractable* Interactable() const { return dynamic_cast<IInteractable*>(m_interactable.Get()); }
    void Unregister();
    void HideOwnName(bool hidden);

    Ref<SceneObject> m_interactableBehaviour; // the object that has it, when that is not this one or one above
    bool m_debugLog = false;
    bool m_hidesOwnName = false;
    Ref<Component> m_interactable;
    Ref<Collider> m_collider;
};

} // namespace pimlet
