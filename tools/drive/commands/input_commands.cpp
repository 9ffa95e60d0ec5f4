// Keys, mouse, gamepad and fingers, posted as the same events that a window reports.

#include "drive/session.h"
#include "engine/input/input.h"

namespace pimlet::drive {
namespace {

using namespace input_event;

// Short names that scripts may use, with the names that the input system knows. A name that isn't
// listed is looked up as it stands.
constexpr std::pair<std::string_view, std::string_view> NICKNAMES[] = {
    {"Enter", "Return"}, {"Esc", "Escape"},      {"Shift", "Left Shift"}, {"Ctrl", "Left Control"}, {"Alt", "Left Alt"},
    {"Up", "Up Arrow"},  {"Down", "Down Arrow"}, {"Left", "Left Arrow"},  {"Right", "Right Arrow"},
};

InputElement ElementNamed(std::string_view name) {
    for (const auto& [nickname, fullName] : NICKNAMES) {
        // Whole names are compared, so Left becomes Left Arrow but Left Shift is untouched. The
        // loop goes on after a match, so no full name may also be a nickname further down.
        if (name == nickname) name = fullName;
    }
    const auto element = InputElement::Named(name);
    if (!element) throw Failure("there is no key or button named '{}'", name);
    // Naming any part of a gamepad plugs one in first, so the pad is there before its button or
    // axis event arrives. This is posted again with each use.
    if (element->controller == ControllerType::Joystick) Input::Post(GamepadPlugged{0, true});
    return *element;
}

// "Ctrl+Z" is two keys.
std::vector<InputElement> Chord(std::string_view names) {
    std::vector<InputElement> elements;
    for (size_t plus = 0; plus != std::string_view::npos; names.remove_prefix(plus + 1)) {
        plus = names.find('+');
        elements.push_back(ElementNamed(names.substr(0, plus)));
    }
    return elements;
}

// Outside a text field a letter key also types its letter, as it does in a window.
void PostButtons(const std::vector<InputElement>& chord, bool down) {
    // The events keep the order of the chord, so in Ctrl+Z the modifier is down before the letter
    // arrives.
    for (InputElement element : chord) {
        Input::Post(Button{element, down});
        const std::string_view name = element.Name();
        // A name of one character stands for a key that types: W also posts w. With a text field
        // in focus no letter is added, and text has to come from `type`.
        if (down && name.size() == 1 && !Input::HasTextFocus()) {
            Input::Post(Text{std::string(1, static_cast<char>(std::tolower(name.front())))});
        }
    }
}

void Hold(Session& session, std::string_view names, double seconds) {
    // The chord is parsed once, so the release covers exactly the elements that were pressed.
    const auto chord = Chord(names);
    PostButtons(chord, true);
    session.Wait(seconds);
    PostButtons(chord, false);
    // The release gets a frame of its own. Without it, a second tap of the same key could follow
    // before the game had seen the first one end.
    session.Step();
}

const Command PRESS("press", "KEY...", "taps keys or buttons in turn: W, Enter, Ctrl+Z, \"Pad South\"",
                    [](Session& session, Arguments& arguments) {
                        // At least one key is required. Each is held for one frame's time and let
                        // go before the next word is read.
                        do {
                            Hold(session, arguments.Word(), session.FrameTime());
                        } while (!arguments.Empty());
                    });

const Command HOLD("hold", "KEY SECONDS", "holds a key or a chord such as W+Shift, then lets go",
                   [](Session& session, Arguments& arguments) {
                       // The names are read in a statement of their own because C++ doesn't fix
                       // the order in which a call's arguments are evaluated; the seconds might be
                       // taken first.
                       const std::string names = arguments.Word();
                       Hold(session, names, arguments.Number());
                   });

// No frame passes here, so several of these can land in the same frame. A script has to step
// before the game reacts.
const Command DOWN("down", "KEY", "puts a key or button down from the next frame on",
                   [](Session&, Arguments& arguments) { PostButtons(Chord(arguments.Rest()), true); });

const Command UP("up", "KEY", "lets it go",
                 [](Session&, Arguments& arguments) { PostButtons(Chord(arguments.Rest()), false); });

const Command TYPE("type", "TEXT", "types text", [](Session& session, Arguments& arguments) {
    Input::Post(Text{arguments.Rest()});
    session.Step();
});

const Command COMPOSE("compose", "TEXT", "shows an input method's unconfirmed text; `type` confirms it",
                      [](Session& session, Arguments& arguments) {
                          Input::Post(Composition{arguments.Rest()});
                          session.Step();
                      });

const Command MOUSE("mouse", "X Y", "moves the mouse to a pixel, counted from the bottom left",
                    [](Session& session, Arguments& arguments) {
                        const Vec2 position = arguments.Point2();
                        // The event carries the new place and the way there: from (100, 100) to
                        // (130, 90) the movement is (30, -10).
                        Input::Post(MouseMove{position, position - Input::MousePosition()});
                        session.Step();
                    });

const Command LOOK("look", "DX DY", "moves a captured mouse by so many pixels",
                   [](Session& session, Arguments& arguments) {
                       // The reverse of `mouse`: the position stays and just the movement is
                       // given, as with a captured pointer.
                       Input::Post(MouseMove{Input::MousePosition(), arguments.Point2()});
                       session.Step();
                   });

const Command WHEEL("wheel", "NOTCHES", "turns the mouse wheel", [](Session& session, Arguments& arguments) {
    Input::Post(Wheel{static_cast<float>(arguments.Number())});
    session.Step();
});

const Command STICK("stick", "left|right X Y", "tilts a stick, until the next `stick`",
                    [](Session&, Arguments& arguments) {
                        const std::string side = arguments.Word();
                        const Vec2 tilt = arguments.Point2();
                        // Both axes are posted without a frame between them, so the game doesn't
                        // see a stick that has moved along x alone.
                        Input::Post(Axis{ElementNamed(side + " Stick X"), tilt.x});
                        Input::Post(Axis{ElementNamed(side + " Stick Y"), tilt.y});
                    });

const Command TRIGGER("trigger", "left|right AMOUNT", "pulls a trigger, until the next `trigger`",
                      [](Session&, Arguments& arguments) {
                          const InputElement trigger = ElementNamed(arguments.Word() + " Trigger");
                          Input::Post(Axis{trigger, static_cast<float>(arguments.Number())});
                      });

const Command FINGER("finger", "ID X Y", "puts a finger down, or moves it, in the next frame",
                     [](Session&, Arguments& arguments) {
                         const int id = arguments.Integer();
                         // Without a step, two of these lines put two fingers down in the same
                         // frame, which a pinch needs.
                         Input::Post(Finger{id, arguments.Point2(), true});
                     });

const Command LIFT("lift", "ID", "lifts a finger", [](Session& session, Arguments& arguments) {
    const int id = arguments.Integer();
    // A finger is lifted where it last was, so the release doesn't look like a movement. An id
    // that isn't touching posts nothing, and the frame passes all the same.
    for (const Touch& touch : Input::Touches()) {
        if (touch.id == id) Input::Post(Finger{id, touch.position, false});
    }
    session.Step();
});

} // namespace
} // namespace pimlet::drive
