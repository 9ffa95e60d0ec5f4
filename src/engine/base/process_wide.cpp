#include "engine/base/process_wide.h"

#include <utility>

namespace pimlet {
namespace {

ProcessState* s_newest = nullptr;

} // namespace

void ProcessState::Enlist() {
    m_next = std::exchange(s_newest, this);
}

void ProcessState::ResetAll() {
    // Newest first, as with statics. A destructor that touches other state enlists it again, and it is reset in turn.
    while (ProcessState* state = s_newest) {
        s_newest = state->m_next;
        state->Reset();
    }
}

} // namespace pimlet
