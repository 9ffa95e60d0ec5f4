// The two bases of the world's trigger volumes: one hears only the local avatar, the other every character.
#pragma once

#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;
class NetworkedThirdPersonCharacter;

class LocalAvatarTrigger : public Component, public ContactListener {
protected:
    virtual void OnAvatarEnter(NetworkedPimlet&) {}
    // Also when the avatar ceases to be while it is inside, as when the connection is lost.
    virtual void OnAvatarExit() {}

private:
    void OnTriggerEnter(Collider& other) final;
    void OnTriggerExit(Collider& other) final;
    Routine WatchVisitor(Ref<NetworkedPimlet> visitor);

    RoutineHandle m_watch;
};

// Silent on a dedicated server.
class CharacterTrigger : public Component, public ContactListener {
protected:
    virtual void OnCharacterEnter(NetworkedThirdPersonCharacter&) {}
    virtual void OnCharacterStay(NetworkedThirdPersonCharacter&) {}
    virtual void OnCharacterExit(NetworkedThirdPersonCharacter&) {}

private:
    void OnTriggerEnter(Collider& other) final;
    void OnTriggerStay(Collider& other) final;
    void OnTriggerExit(Collider& other) final;
};

} // namespace pimlet
