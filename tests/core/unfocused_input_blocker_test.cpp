/*
 * Checks that a gamepad button does nothing while the window lacks focus, though a key still
 * works, and that the pad answers again once focus returns.
 */
#include <gtest/gtest.h>

#include "core/install.h"
#include "engine/base/application.h"
#include "engine/input/input.h"
#include "engine/input/install.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace input_event;

TEST(UnfocusedInputBlocker, GamepadsRestWhileAnotherWindowHasTheFocus) {
    TestEngine engine({InstallInput, InstallCore}, {});
    // Releases the button again after reading the action, so that one check cannot leave it held
    // for the next.
    const auto jumps = [&](Button button) {
        Input::Post(button);
        engine.Step();
        const bool jumped = Input::Held("Jump");
        button.down = false;
        Input::Post(button);
        engine.Step();
        return jumped;
    };

    Application::SetFocus(false);
    Input::Post(GamepadPlugged{7, true});
    EXPECT_FALSE(jumps({PadButton::South, true, 7}));
    EXPECT_TRUE(jumps({Key::Space, true}));

    Application::SetFocus(true);
    EXPECT_TRUE(jumps({PadButton::South, true, 7}));
}

} // namespace
} // namespace pimlet
