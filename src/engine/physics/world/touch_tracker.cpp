/*
 * Gathers pairs of colliders during a step, then turns them into enter, stay and exit calls.
 * Report advances each history, which sorts the new pairs and hands back the old ones, and
 * compares the two lists by binary search. Calls go to the listeners on both colliders' objects
 * and, for a solid collider, on its body's object too.
 */
#include "engine/physics/world/touch_tracker.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/rigid_body.h"

namespace pimlet {
namespace {

using Callback = void (ContactListener::*)(Collider&);

// By index, because a listener may add components.
void TellObject(SceneObject& object, Callback callback, Collider& other) {
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        auto* listener = dynamic_cast<ContactListener*>(&component);
        if (listener && component.IsActiveAndEnabled()) (listener->*callback)(other);
    }
}

void TellSide(Collider& side, Callback callback, Collider& other) {
    TellObject(side.Object(), callback, other);
    RigidBody* body = side.Body();
    // A body on the same object has already been told, and a trigger's touches stay with the
    // trigger's own object.
    if (body && !side.IsTrigger() && &body->Object() != &side.Object()) TellObject(body->Object(), callback, other);
}

// The references are tested again before the second side, since a listener on the first may have
// destroyed either collider.
void TellBoth(Ref<Collider> first, Ref<Collider> second, Callback callback) {
    if (first && second) TellSide(*first, callback, *second);
    if (first && second) TellSide(*second, callback, *first);
}

} // namespace

void TouchTracker::AddTriggerTouch(Collider& trigger, Collider& visitor) {
    m_triggers.now.emplace_back(&trigger, &visitor);
}

void TouchTracker::AddContact(Collider& first, Collider& second) {
    // Contacts have no first or second role, so both orders are stored as one pair and count as
    // one touch. Trigger pairs keep their order, as it tells the trigger from the visitor.
    const Ref<Collider> a = &first, b = &second;
    m_contacts.now.push_back(a < b ? Pair{a, b} : Pair{b, a});
}

// Makes the gathered pairs the past, and returns the past that they replace.
std::vector<TouchTracker::Pair> TouchTracker::History::Advance() {
    // Sorting puts duplicates side by side for unique, and Report's binary search relies on it
    // too.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // With now {P, Q} and before {Q, R}, this returns {Q, R}, leaves {P, Q} in before and empties
    // now.
    return std::exchange(before, std::exchange(now, {}));
}

void TouchTracker::Report() {
    const auto holds = [](const std::vector<Pair>& pairs, const Pair& pair) {
        return std::binary_search(pairs.begin(), pairs.end(), pair);
    };

    // Leaving comes first: of two zones that meet, the one entered has the last word.
    const std::vector<Pair> wereInside = m_triggers.Advance();
    for (const Pair& pair : wereInside) {
        if (!holds(m_triggers.before, pair)) TellBoth(pair.first, pair.second, &ContactListener::OnTriggerExit);
    }
    for (const Pair& pair : m_triggers.before) {
        TellBoth(pair.first, pair.second,
                 holds(wereInside, pair) ? &ContactListener::OnTriggerStay : &ContactListener::OnTriggerEnter);
    }

    const std::vector<Pair> wereTouching = m_contacts.Advance();
    for (const Pair& pair : m_contacts.before) {
        if (!holds(wereTouching, pair)) TellBoth(pair.first, pair.second, &ContactListener::OnContactEnter);
    }
}

} // namespace pimlet
