// Compares what touches in this step with what did in the last, and tells the ContactListeners of both sides.
#pragma once

#include <utility>
#include <vector>

#include "engine/base/ref.h"

namespace pimlet {

class Collider;

class TouchTracker {
public:
    void AddTriggerTouch(Collider& trigger, Collider& visitor);
    void AddContact(Collider& first, Collider& second);

    // Ends the step.
    void Report();

private:
    using Pair = std::pair<Ref<Collider>, Ref<Collider>>;

    // The pairs of the step being gathered, and those of the one before, sorted.
    struct History {
        std::vector<Pair> now;
        std::vector<Pair> before;

        std::vector<Pair> Advance();
    };

    History m_triggers;
    History m_contacts;
};

} // namespace pimlet
