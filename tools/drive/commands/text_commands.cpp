// Reading the screen, and pointing at what it says.

#include "drive/objects.h"
#include "drive/session.h"
#include "engine/base/application.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/screen_texts.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace pimlet::drive {
namespace {

// Case counts, and an empty text is found in every string.
bool Shows(const ScreenText& shown, std::string_view text) {
    return shown.text.find(text) != std::string::npos;
}

// Texts in the world count here too, while FindTarget passes over them, so `wait-for` can succeed
// on a text that `click` cannot find.
bool IsOnScreen(std::string_view text) {
    return std::ranges::any_of(TextsOnScreen(), [&](const ScreenText& shown) { return Shows(shown, text); });
}

// Whether a press there would land on something that can take it now.
bool IsWithinReach(Vec2 point) {
    const Widget* hit = CanvasEvents::HitTest(point);
    if (!hit) return false;
    const Control* control = hit->Object().GetInParents<Control>();
    // The nearest control decides alone: when it is not usable the answer is no, even if a parent
    // could take the press. Other pointer targets are asked only where no control encloses the
    // widget.
    return control ? control->IsUsable() : hit->Object().GetInParents<PointerTarget>() != nullptr;
}

// The frontmost control with exactly that text; else one whose object has that name; else one whose text contains it.
std::optional<Vec2> FindTarget(std::string_view text) {
    // Each is overwritten by later finds. The texts come back to front, so what remains in exact
    // and partial is the frontmost match.
    std::optional<Vec2> exact, named, partial;
    for (const ScreenText& shown : TextsOnScreen()) {
        // The reach test is made at the centre of the text, the very point that will be pressed. A
        // text that is covered, or that belongs to a disabled control, is left out, and a match
        // further back can still win.
        if (shown.inWorld || !Shows(shown, text) || !IsWithinReach(shown.rect.Center())) continue;
        (shown.text == text ? exact : partial) = shown.rect.Center();
    }
    for (const PointerTarget* target : Scene::FindAll<PointerTarget>()) {
        // The slash makes the whole last part of the path match: `Save` finds `Menu/Save` and not
        // `Menu/AutoSave`.
        if (!target->Object().Path().ends_with(fmt::format("/{}", text))) continue;
        const Vec2 center = target->GetWidget().ScreenRect().Center();
        if (IsWithinReach(center)) named = center;
    }
    // An exact text wins over an object name even when the named object lies in front of it.
    return exact ? exact : named ? named : partial;
}

// Waits for it to hold still too, as a player would while a page slides in.
Vec2 AwaitTarget(Session& session, std::string_view text) {
    std::optional<Vec2> target;
    session.WaitUntil(fmt::format("a control that says or is named '{}'", text), [&] {
        // Keeps the previous frame's find while storing this one's. The first check has nothing to
        // compare with, so at least one frame always passes. A frame that finds nothing clears the
        // target, and the comparison starts over.
        const auto before = std::exchange(target, FindTarget(text));
        // In pixels: a move from 100 50 to 101 51 is about 1.4 and counts as still, while a slide
        // of 3 pixels a frame keeps waiting.
        return target && before && glm::distance(*target, *before) < 2;
    });
    // Never empty here, since WaitUntil returns only once the condition has held and throws
    // otherwise.
    return *target;
}

// Goes through the script's own commands, so a click made here behaves as one that a script spells
// out.
void ClickAt(Session& session, Vec2 point) {
    if (Application::IsMobile()) {
        session.Run(fmt::format("finger 0 {} {}", point.x, point.y));
        // A frame has to run with the finger down, or the touch would begin and end without the
        // game seeing it held.
        session.Step();
        session.Run("lift 0");
    } else {
        session.Run(fmt::format("mouse {} {}", point.x, point.y));
        // The quotes keep the three words together as one argument.
        session.Run("press \"Left Mouse Button\"");
    }
}

const Command CLICK("click", "TEXT", "clicks, or on mobile taps, the control with that text or object name",
                    [](Session& session, Arguments& arguments) {
                        // Takes the rest of the line, so a text with spaces needs no quotes here.
                        ClickAt(session, AwaitTarget(session, arguments.Rest()));
                    });

// Neither waits nor checks what is there: the press goes to that pixel at once.
const Command CLICK_AT("click-at", "X Y", "clicks or taps a pixel, counted from the bottom left",
                       [](Session& session, Arguments& arguments) { ClickAt(session, arguments.Point2()); });

// Waits for the same target as `click`, so a disabled or covered control cannot be hovered over by
// its text.
const Command HOVER("hover", "TEXT", "moves the mouse over a control", [](Session& session, Arguments& arguments) {
    const Vec2 point = AwaitTarget(session, arguments.Rest());
    session.Run(fmt::format("mouse {} {}", point.x, point.y));
});

const Command RECT_OF("rect-of", "OBJECT", "prints where a widget is on the screen: left, bottom, right and top",
                      [](Session& session, Arguments& arguments) {
                          const Rect rect = Widget::Of(ObjectNamed(arguments.Rest())).ScreenRect();
                          session.Print("{} {} {} {}", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
                      });

const Command SELECTED("selected", "", "prints the name of the selected control, or an empty line",
                       [](Session& session, Arguments&) {
                           const Control* control = CanvasEvents::Selected();
                           // A line is printed even when nothing is selected, so the reader of the
                           // output gets exactly one line for each use.
                           session.Print("{}", control ? control->Object().Name() : "");
                       });

const Command TEXT_RECT("text-rect", "TEXT", "prints the pixels round the first text that contains this one: x y, x y",
                        [](Session& session, Arguments& arguments) {
                            const std::string text = arguments.Rest();
                            // The first is the one furthest back, and texts in the world are
                            // included. `click` prefers the frontmost instead, so with repeated
                            // texts the two may mean different ones.
                            for (const ScreenText& shown : TextsOnScreen()) {
                                if (!Shows(shown, text)) continue;
                                const Rect& rect = shown.rect;
                                return session.Print("{} {} {} {}", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
                            }
                            throw Failure("no text on the screen says '{}'", text);
                        });

const Command TEXTS("texts", "[overlay|world|overflowing]", "prints the texts on the screen, back to front",
                    [](Session& session, Arguments& arguments) {
                        const bool overlay = arguments.Take("overlay");
                        const bool world = arguments.Take("world");
                        const bool overflowing = arguments.Take("overflowing");
                        for (const ScreenText& shown : TextsOnScreen()) {
                            // With `overlay` the texts in the world are dropped, with `world` all
                            // others are, and with neither both kinds are printed. `overflowing`
                            // narrows whichever remain.
                            if ((shown.inWorld ? overlay : world) || (overflowing && !shown.overflows)) continue;
                            session.Print("{}", shown.text);
                        }
                    });

const Command WAIT_FOR("wait-for", "TEXT [SECONDS]", "waits until a text on the screen contains this one",
                       [](Session& session, Arguments& arguments) {
                           // A single word, so that the seconds can follow it; a text with spaces
                           // has to be quoted, unlike in `click`.
                           const std::string text = arguments.Word();
                           // The condition is checked before any frame runs, so a text that is
                           // already there costs no time.
                           session.WaitUntil(
                               fmt::format("the text '{}'", text), [&] { return IsOnScreen(text); },
                               arguments.Number(Session::DEFAULT_PATIENCE));
                       });

const Command WAIT_GONE("wait-gone", "TEXT [SECONDS]", "waits until none does",
                        [](Session& session, Arguments& arguments) {
                            const std::string text = arguments.Word();
                            // Succeeds at once if the text has not appeared yet, so a script that
                            // expects it to come and go must wait for it first.
                            session.WaitUntil(
                                fmt::format("'{}' to go", text), [&] { return !IsOnScreen(text); },
                                arguments.Number(Session::DEFAULT_PATIENCE));
                        });

const Command SAY("say", "TEXT", "opens the chat, types a line and sends it",
                  [](Session& session, Arguments& arguments) {
                      // Enter is pressed only when nobody is typing, because in an open chat it
                      // would send the line instead of opening one.
                      if (!CanvasEvents::IsTyping()) session.Run("press Enter");
                      // One second of game time is the limit here, not the default patience.
                      session.WaitUntil("the chat to open", &Input::HasTextFocus, 1);
                      // The nested Run calls parse their own lines, so the text of this command is
                      // still whole at this point.
                      Input::Post(input_event::Text{arguments.Rest()});
                      // Gives the text a frame to arrive in the field before Enter sends it.
                      session.Step();
                      session.Run("press Enter");
                  });

} // namespace
} // namespace pimlet::drive
