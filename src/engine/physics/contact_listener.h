// A component derives from this as well to hear what touches the colliders on its object, or those of its body.
#pragma once

namespace pimlet {

class Collider;

// Both sides of a touch are told, in the fixed step, while they are enabled. Only colliders that belong to a RigidBody
// (a character has one) set off triggers.
class ContactListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // In every step after the one of entering.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // Also after a teleport and when either side is switched off, but not when the other is destroyed.
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // A dynamic body has begun to touch something solid.
    virtual void OnContactEnter(Collider& /*other*/) {}

protected:
    ~ContactListener() = default;
};

} // namespace pimlet
