/*
 * Plays input events into the process-wide Input and reads back what a game would see. Events are
 * posted in order, then one BeginFrame makes them the state of a frame lasting a quarter of a
 * second, and the queries after it answer for that frame. A separate table checks picture names.
 */
#include "engine/input/input.h"

#include <gmock/gmock.h>

#include "engine/base/process_wide.h"
#include "engine/input/action_map.h"
#include "engine/input/glyph_name.h"

namespace pimlet {
namespace {

using namespace input_event;

class InputTest : public testing::Test {
protected:
    // Input outlives a single test, so its state is cleared before the new map is set. The number
    // after a binding scales it: A counts -1 against D, and mouse travel counts half.
    InputTest() {
        ProcessState::ResetAll();
        Input::SetActionMap(ActionMap({
            {0, "Move", {{Key::D}, {Key::Right}, {Key::A, -1}, {PadAxis::LeftX}}},
            {2, "Jump", {{Key::Space}, {PadButton::South}}},
            {-1, "Look", {{MouseAxis::X, 0.5f}}},
        }));
    }

    static void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& event : events) Input::Post(event);
        Input::BeginFrame(0.25);
    }
};

TEST_F(InputTest, AnActionHasOneEdgeEachWayHoweverManyButtonsHoldIt) {
    Frame({Button{Key::Space, true}});
    EXPECT_TRUE(Input::Pressed(2));
    Frame({Button{Key::Space, true}, Button{PadButton::South, true}});
    EXPECT_FALSE(Input::Pressed("Jump"));
    Frame({Button{Key::Space, false}});
    // Two frames of 0.25 s since the press: the pad button took over from the key without starting
    // the time again.
    EXPECT_EQ(Input::HeldTime("Jump"), 0.5);
    Frame({Button{PadButton::South, false}});
    EXPECT_TRUE(Input::Released("Jump"));
    EXPECT_FALSE(Input::Held("NoSuchAction"));
}

TEST_F(InputTest, KeysAndSticksStopAtFullTiltButTheMouseDoesNot) {
    // The two keys add up to 2 and stop at 1, while the mouse moves add up to 40 and, at a scale
    // of 0.5, give 20.
    Frame({Button{Key::D, true}, Button{Key::Right, true}, MouseMove{{}, {30, 0}}, MouseMove{{}, {10, 0}}});
    EXPECT_EQ(Input::Axis2D("Move", "Look"), Vec2(1, 20));
    Frame({Button{Key::Right, false}, Button{Key::A, true}});
    EXPECT_EQ(Input::Axis2D("Move", "Look"), Vec2(0, 0));
}

TEST_F(InputTest, OneKindOfControllerCanBeReadAlone) {
    Frame({Button{Key::D, true}, Axis{PadAxis::LeftX, 0.4f}});
    EXPECT_EQ(Input::Axis("Move"), 1);
    EXPECT_FLOAT_EQ(Input::Axis("Move", ControllerType::Joystick), 0.4f);
    EXPECT_EQ(Input::Axis("Move", ControllerType::Keyboard), 1);
    Frame({Axis{PadAxis::LeftX, 0.05f}});
    EXPECT_EQ(Input::Axis("Move", ControllerType::Joystick), 0) << "within the dead zone";
    EXPECT_EQ(Input::Axis2D("Move", "NoSuchAction", ControllerType::Mouse), Vec2(0));
}

TEST_F(InputTest, ASlowFrameLosesNoTap) {
    // The second press comes out in a later frame than the first. Were the four events merged, the
    // key would end as it began and no press would show.
    Frame({Button{Key::Space, true}, Button{Key::Space, false}, Button{Key::Space, true}, Button{Key::Space, false}});
    int presses = 0;
    for (int i = 0; i < 5; ++i, Frame()) presses += Input::Pressed("Jump");
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(Input::Held(Key::Space));
}

TEST_F(InputTest, AClickStaysWhereItWasMade) {
    // The release waits a frame behind its press, and the move to (90, 90) waits behind the
    // release, so the position still reads (5, 5) when the release shows.
    Frame({MouseMove{{5, 5}}, Button{MouseButton::Left, true}, Button{MouseButton::Left, false}, MouseMove{{90, 90}}});
    Frame();
    EXPECT_TRUE(Input::Released(MouseButton::Left));
    EXPECT_EQ(Input::MousePosition(), Vec2(5, 5));
    Frame();
    EXPECT_EQ(Input::MousePosition(), Vec2(90, 90));
}

TEST_F(InputTest, AKeyThatTypedFeedsNoActionUntilPressedAgain) {
    Input::SetTextFocus(TextFocus{});
    Frame({Button{Key::Space, true}, Text{" "}, Button{Key::LeftControl, true}, Button{Key::A, true}});
    EXPECT_FALSE(Input::Held("Jump"));
    EXPECT_TRUE(Input::Pressed(Key::Space));
    EXPECT_EQ(Input::TypedText(), " ");
    EXPECT_TRUE(Input::Keystrokes().back().control);

    // Space is still down from typing, so losing the focus must not turn it into a jump; that
    // takes a release and a new press.
    Input::SetTextFocus({});
    Frame();
    EXPECT_FALSE(Input::Held("Jump"));
    Frame({Button{Key::Space, false}});
    Frame({Button{Key::Space, true}});
    EXPECT_TRUE(Input::Pressed("Jump"));
}

TEST_F(InputTest, AGamepadCountsOnlyWhileMovedPluggedInAndSwitchedOn) {
    Frame({GamepadPlugged{7, true}, Axis{PadAxis::LeftX, 0.05f, 7}});
    EXPECT_EQ(Input::Axis("Move"), 0);
    EXPECT_NE(Input::LastActiveController(), ControllerType::Joystick);
    // The same 0.05 that read as 0 now counts, since the dead zone judges both axes of the stick
    // together and LeftY is at full tilt.
    Frame({Axis{PadAxis::LeftY, 1, 7}});
    EXPECT_EQ(Input::Axis("Move"), 0.05f);
    EXPECT_EQ(Input::LastActiveController(), ControllerType::Joystick);

    Input::SetGamepadsEnabled(false);
    Frame({Button{PadButton::South, true, 7}});
    EXPECT_FALSE(Input::Held("Jump") || Input::AnyPressed(ControllerType::Joystick));
    Input::SetGamepadsEnabled(true);
    Frame({GamepadPlugged{7, false}});
    EXPECT_FALSE(Input::Held("Jump"));
    EXPECT_NE(Input::LastActiveController(), ControllerType::Joystick);
}

TEST_F(InputTest, AQuickTouchGoesThroughEveryPhase) {
    // Down and up in one frame are spread over two; the delta of 4 is the way from 10 to 14,
    // reported with the end.
    Frame({Finger{3, {10, 10}, true}, Finger{3, {14, 10}, false}});
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Input::Touches()[0].delta, Vec2(4, 0));
    Frame();
    EXPECT_TRUE(Input::Touches().empty());
}

TEST(InputGlyphs, ElementsFindTheirPictures) {
    const std::pair<InputElement, std::optional<std::string>> cases[] = {
        {Key::RightControl, "ctrl"},
        {Key::Left, "left"},
        {Key::KeypadEnter, "enter"},
        {Key::Keypad0, "0"},
        {Key::Delete, "del"},
        {Key::Z, "z"},
        {MouseButton::Middle, "mouse_middle"},
        {MouseAxis::Wheel, "mouse_scroll_vertical"},
        {MouseAxis::X, std::nullopt},
        {PadButton::South, "pad_a"},
        {PadButton::LeftShoulder, "pad_lb"},
    };
    for (const auto& [element, sprite] : cases) EXPECT_EQ(InputGlyphs::ToSpriteName(element.Name()), sprite);
}

} // namespace
} // namespace pimlet
