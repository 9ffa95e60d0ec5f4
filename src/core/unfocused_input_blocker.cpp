#include "core/unfocused_input_blocker.h"

#include "engine/base/process_wide.h"
#include "engine/input/input.h"

namespace pimlet {
namespace {

struct Blocker {
    bool appFocused = true;
    bool blocking = false;
};

ProcessWide<Blocker> s_blocker;

// The input system's switch covers gamepads that are plugged in meanwhile, so there is nothing to recheck.
void Refresh() {
    if (!Input::IsReady()) return;
    s_blocker->blocking = !s_blocker->appFocused;
    Input::SetGamepadsEnabled(!s_blocker->blocking);
}

} // namespace

void UnfocusedInputBlocker::OnAppFocusChanged(bool focused) {
    s_blocker->appFocused = focused;
    Refresh();
}

void UnfocusedInputBlocker::OnInputSystemReady() {
    Refresh();
}
bool UnfocusedInputBlocker::IsBlocking() {
    return s_blocker->blocking;
}

} // namespace pimlet
