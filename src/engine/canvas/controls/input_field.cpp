/*
 * Turns keystrokes and pointer events into edits of a TextEditor and shows the result in a label.
 * At most one field has the focus, held in s_focused; Focus takes it and EndEditing gives it up,
 * also when the field is deselected or disabled. While focused, OnUpdate feeds each keystroke to
 * Type, which tries caret moves, then shortcuts, then plain insertion. OnLateUpdate refreshes the
 * label first, since Scroll and Decorate measure its arranged text.
 */
#include "engine/canvas/controls/input_field.h"

#include <algorithm>

#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/caret_geometry.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/platform/desktop.h"

namespace pimlet {
namespace {

constexpr float CARET_WIDTH = 2, UNDERLINE_HEIGHT = 2, WHEEL_LINES = 3;
// Seconds for one blink, lit and dark together.
constexpr double BLINK_PERIOD = 1.06;
// Stands for a place on another line; only its sign is ever tested.
constexpr float FAR_ASIDE = 1e5f;

ProcessWide<Ref<InputField>> s_focused;

const ArrangedText& Arranged(const Label& label) {
    return label.ArrangedIn(label.GetWidget().LocalRect());
}

Vec2 BoxOf(const Label& label) {
    return label.GetWidget().Size() - label.padding.Total();
}

} // namespace

InputField* InputField::Focused() {
    return s_focused->Get();
}

InputField::InputField() {
    PointerDown.Connect(this, [this](const PointerEvent& event) {
        if (event.button != MouseButton::Left || !IsUsable()) return;
        // Read before Focus changes the answer. With selectAllOnFocus the press that focuses must
        // not place the caret, as that would drop the selection; a second press does place it.
        const bool keepsAllSelected = selectAllOnFocus && !IsFocused();
        Focus();
        if (!keepsAllSelected) PointAt(event, Input::Held(Key::LeftShift) || Input::Held(Key::RightShift));
    });
    Dragged.Connect(this, [this](const PointerEvent& event) {
        if (IsFocused()) PointAt(event, true);
    });
    Deselected.Connect(this, &InputField::EndEditing);
}

void InputField::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Required("label", label)("placeholder", placeholder)("scrollbar", scrollbar);
    fields("limit", m_editor.limit)("multiLine", m_editor.multiLine);
    fields("selectAllOnFocus", selectAllOnFocus)("escapeRestores", escapeRestores);
    fields("caretColor", caretColor)("selectionColor", selectionColor);
}

void InputField::OnStart() {
    if (m_editor.multiLine) {
        Scrolled.Connect(this, [this](const PointerEvent& event) {
            // Nothing is clamped here; Scroll brings the value back into range in the late update.
            label->scroll.y -= event.wheel * WHEEL_LINES * label->style.size;
        });
    }
    if (!scrollbar) return;
    // With text 500 high in a box of 200, a value of 0.5 scrolls to 150.
    scrollbar->Changed.Connect(
        this, [this](float value) { label->scroll.y = value * (Arranged(*label).bounds.Height() - BoxOf(*label).y); });
}

void InputField::SetText(std::string text) {
    // A copy, since Text returns a reference to the string that is about to change.
    const std::string before = Text();
    ShowText(std::move(text));
    // Listeners get a copy too, so one that sets the text again does not alter the argument for
    // those after it.
    if (Text() != before) Changed(std::string(Text()));
}

void InputField::ShowText(std::string text) {
    // A limit of 0 or less cuts nothing off.
    m_editor.SetText(m_editor.limit > 0 ? TruncateUtf16(text, m_editor.limit) : std::move(text));
    m_followCaret = true;
    if (label) RefreshLabel();
}

void InputField::MoveCaretToEnd() {
    m_editor.MoveTo(Text().size());
    m_followCaret = true;
}

void InputField::Focus() {
    if (IsFocused() || !IsActiveAndEnabled()) return;
    // Selecting comes before taking s_focused. The field edited until now ends through its own
    // Deselected signal, and EndEditing does nothing for a field that has already lost the focus.
    Select();
    if (IsFocused() || !IsSelected()) return; // a listener of the selection has seen to it
    *s_focused = this;
    // OnUpdate skips this frame, so the Enter that opened the field is not taken as its
    // submission.
    m_focusFrame = Clock::FrameCount();
    m_blinkStart = Clock::UnscaledTime();
    // Kept for Escape, which puts it back when escapeRestores is set.
    m_textAtFocus = Text();
    MoveCaretToEnd();
    if (selectAllOnFocus) m_editor.SelectAll();
    const Rect rect = GetWidget().ScreenRect();
    Input::SetTextFocus(TextFocus{rect.min, rect.max});
}

void InputField::EndEditing() {
    // The focus is released before the field deselects itself, so when Deselected leads back here
    // this check ends the second call and EditingEnded fires once.
    if (!IsFocused()) return;
    *s_focused = nullptr;
    Input::SetTextFocus(std::nullopt);
    // Moving the caret to where it already is drops the selection.
    m_editor.MoveTo(m_editor.Caret());
    // A gamepad goes on from this field. For anyone else it would only catch the next Enter.
    if (IsSelected() && Input::LastActiveController() != ControllerType::Joystick) CanvasEvents::Select(nullptr);
    EditingEnded(std::string(Text()));
}

void InputField::OnDisable() {
    EndEditing();
    Control::OnDisable();
}

void InputField::OnUpdate() {
    Control::OnUpdate();
    if (!IsFocused() || m_focusFrame == Clock::FrameCount()) return;
    if (!IsUsable() || Input::Pressed(PadButton::East)) return EndEditing();

    // The keys that steer an input method, the one that confirms it too, are not for the field.
    const bool composing = !Input::Composition().empty();
    // The keys stay taken for one more frame after the composition ends, because the key that
    // confirms it arrives when the composition is already empty. The exchange must stand first:
    // after a true composing it would be skipped and the flag never set.
    const bool keysAreTaken = std::exchange(m_wasComposing, composing) || composing;
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Enter or Escape may have ended the editing; the strokes left in this frame are then
        // dropped.
        if (!IsFocused()) break;
        // Strokes that carry text still pass, so what the input method commits is typed.
        if (stroke.text.empty() && keysAreTaken) continue;
        Type(stroke);
    }
}

void InputField::Type(const Keystroke& stroke) {
    const bool enter = stroke.key == Key::Enter || stroke.key == Key::KeypadEnter;
    // On many lines a plain Enter falls through and is inserted as a line break further down.
    if (enter && (!m_editor.multiLine || stroke.control)) {
        // A held Enter repeats, and would submit the field that it has just opened.
        if (!Input::Pressed(stroke.key)) return;
        // Listeners run while the field still has the focus. On many lines Control and Enter
        // submit and the editing goes on.
        Submitted(std::string(Text()));
        if (!m_editor.multiLine) EndEditing();
        return;
    }
    if (stroke.key == Key::Escape) {
        // Changed fires here if the text differs, before EditingEnded.
        if (escapeRestores) SetText(m_textAtFocus);
        return EndEditing();
    }

    const std::string before = Text();
    if (stroke.key == Key::Backspace || stroke.key == Key::Delete) {
        m_editor.Erase(stroke.key == Key::Delete ? 1 : -1, stroke.control);
    } else if (!TryMoveCaret(stroke) && !TryShortcut(stroke)) {
        m_editor.Insert(enter ? "\n" : stroke.text);
    }
    m_followCaret = true;
    m_blinkStart = Clock::UnscaledTime();
    // Done at once and not left to the late update, since the next stroke of the same frame may
    // measure the caret in the arranged label.
    RefreshLabel();
    if (Text() != before) Changed(std::string(Text()));
}

bool InputField::TryShortcut(const Keystroke& stroke) {
    // A stroke that brings text is typed even with Control held. One without text counts as
    // handled even if no shortcut matches, so it never reaches Insert.
    if (!stroke.control || !stroke.text.empty()) return false;
    if (stroke.key == Key::A) m_editor.SelectAll();
    if (stroke.key == Key::V) m_editor.Insert(Desktop::ClipboardText());
    // Without a selection the clipboard keeps what it has.
    if ((stroke.key == Key::C || stroke.key == Key::X) && m_editor.HasSelection()) {
        Desktop::SetClipboardText(m_editor.Selection());
        if (stroke.key == Key::X) m_editor.Erase(1);
    }
    return true;
}

bool InputField::TryMoveCaret(const Keystroke& stroke) {
    const ArrangedText& text = Arranged(*label);
    const Rect caret = CaretAt(text, m_editor.Caret());
    // Aims at a point whole caret heights away from the caret's centre and takes the nearest
    // offset; y grows upwards, so Up passes 1.
    const auto offsetBy = [&](float x, float lines) {
        return OffsetNearest(text, caret.Center() + Vec2(x, lines * caret.Height()));
    };
    // Without Shift, an arrow goes to an end of the selection instead of stepping. On a
    // left-to-right line with 3 to 7 selected and the caret at 7, Left goes to 3.
    const bool collapses = m_editor.HasSelection() && !stroke.shift;
    // An arrow goes the way it points, one cluster at a time through every run, whichever way each runs, to both ends
    // of the line; past an end it goes on to the line above or below in reading order. A word at a time, it goes to
    // the neighbouring word in reading order that lies that way.
    const size_t here = m_editor.Caret();
    // Picks whichever candidate lies that way on the screen, as reading order may run against it.
    // Going right from x 50 in right-to-left text, ahead at x 40 gives -10 and is refused, behind
    // at x 60 gives 10 and is taken.
    const auto towards = [&](int way, size_t ahead, size_t behind) {
        const auto lies = [&](size_t offset) { // how far that way; a place on another line lies that way
            const Rect there = CaretAt(text, offset);
            return there.min.y == caret.min.y ? (there.min.x - caret.min.x) * static_cast<float>(way) : FAR_ASIDE;
        };
        if (ahead != here && lies(ahead) >= 0) return ahead;
        if (lies(behind) > 0) return behind;
        return ahead == here || behind == here ? here : ahead;
    };
    const auto step = [&](int way) {
        if (collapses)
            return towards(way, way < 0 ? m_editor.SelectionBegin() : m_editor.SelectionEnd(),
                           way < 0 ? m_editor.SelectionEnd() : m_editor.SelectionBegin());
        if (stroke.control) {
            return towards(way, m_editor.Neighbour(way, true), m_editor.Neighbour(-way, true));
        }
        if (const auto beside = OffsetBeside(text, here, way)) return *beside;
        // At the end of a line: on to the next one in reading order, if there is one.
        const size_t next = m_editor.Neighbour(way, false), back = m_editor.Neighbour(-way, false);
        const auto onOtherLine = [&](size_t offset) { return CaretAt(text, offset).min.y != caret.min.y; };
        // Both neighbours are tried because the left end of a right-to-left line is its last
        // place: there Left finds the next line through back, not through next.
        if (next != here && onOtherLine(next)) return next;
        if (back != here && onOtherLine(back)) return back;
        return here;
    };

    size_t position = 0;
    switch (stroke.key) {
        case Key::Left: position = step(-1); break;
        case Key::Right: position = step(1); break;
        case Key::Up: position = offsetBy(0, 1); break;
        case Key::Down: position = offsetBy(0, -1); break;
        case Key::Home: position = stroke.control ? 0 : LineBounds(text, here).first; break;
        case Key::End: position = stroke.control ? Text().size() : LineBounds(text, here).second; break;
        // Not a caret key: Type goes on to try it as a shortcut or as text.
        default: return false;
    }
    m_editor.MoveTo(position, stroke.shift);
    return true;
}

void InputField::PointAt(const PointerEvent& event, bool selecting) {
    const Widget& widget = label->GetWidget();
    // The label's origin, which depends on its scroll, is taken off so that the point is in the
    // same space as the arranged text.
    m_editor.MoveTo(
        OffsetNearest(Arranged(*label), widget.FromScreen(event.position) - label->OriginIn(widget.LocalRect())),
        selecting);
    m_followCaret = true;
    m_blinkStart = Clock::UnscaledTime();
}

std::string_view InputField::Composition() const {
    return IsFocused() ? std::string_view(Input::Composition()) : std::string_view();
}

void InputField::RefreshLabel() {
    // Markup would make offsets in the label differ from those in the editor, and the caret is
    // measured by them.
    label->style.rich = false;
    label->style.wrap = m_editor.multiLine;
    // The composition is only shown, not stored. With "abcd", the caret at 2 and "xy" being
    // composed, the label reads "abxycd" while the editor keeps "abcd".
    label->SetText(std::string(Text()).insert(m_editor.Caret(), Composition()));
    // Tests the shown text, so the placeholder goes as soon as a composition begins.
    if (placeholder) placeholder->SetEnabled(label->Text().empty());
}

void InputField::OnLateUpdate() {
    RefreshLabel();
    Scroll();
    Decorate();
}

void InputField::Scroll() {
    const ArrangedText& text = Arranged(*label);
    const Vec2 box = BoxOf(*label);
    Vec2& scroll = label->scroll;
    // The caret is followed once per request, so the wheel can then move away from it; during a
    // composition it is followed in every frame.
    if (IsFocused() && (std::exchange(m_followCaret, false) || !Composition().empty())) {
        const Rect caret = CaretAt(text, m_editor.Caret() + Composition().size());
        // Shifts by the least that brings the caret into the box. Sideways, with a box of 100 and
        // a caret from 130 to 132, a scroll of 0 becomes -32. If both edges cannot fit, the lower
        // one wins.
        scroll = glm::max(glm::min(scroll, box - caret.max), -caret.min);
    }
    if (!m_editor.multiLine) {
        // For text from 0 to 300 in a box of 100 the range is -200 to 0. Text that fits, starting
        // at 0, gives 0 for both.
        const float least = std::min(box.x - text.bounds.max.x, 0.0f), most = std::max(-text.bounds.min.x, 0.0f);
        // Without the focus the line goes back to its left end.
        scroll = {IsFocused() ? std::clamp(scroll.x, least, most) : most, 0};
        return;
    }
    const float overflow = std::max(text.bounds.Height() - box.y, 0.0f);
    scroll = {0, std::clamp(scroll.y, 0.0f, overflow)};
    if (!scrollbar) return;
    scrollbar->Object().SetActive(overflow > 0);
    // A scroll of 150 with text 500 high in a box of 200 shows as position 0.5 and size 0.4. The
    // check also keeps the division from a zero overflow.
    if (overflow > 0) scrollbar->Show(scroll.y / overflow, box.y / text.bounds.Height());
}

void InputField::Decorate() {
    auto& highlights = label->highlights;
    highlights.clear();
    if (!IsFocused()) return;

    const ArrangedText& text = Arranged(*label);
    // The visible caret stands after the composed text, though the editor's own stays before it.
    const size_t caret = m_editor.Caret() + Composition().size();
    for (const Rect& rect : RectsOfRange(text, m_editor.SelectionBegin(), m_editor.SelectionEnd())) {
        highlights.push_back({rect, selectionColor});
    }
    for (const Rect& rect : RectsOfRange(text, m_editor.Caret(), caret)) {
        // A thin strip along the bottom of the composed text.
        highlights.push_back({{rect.min, {rect.max.x, rect.min.y + UNDERLINE_HEIGHT}}, caretColor});
    }
    // Lit for the first half of each period. Typing and pointing restart the period, so the caret
    // stays visible while it moves.
    if (std::fmod(Clock::UnscaledTime() - m_blinkStart, BLINK_PERIOD) < BLINK_PERIOD / 2) {
        const Rect line = CaretAt(text, caret);
        highlights.push_back({{line.min - Vec2(CARET_WIDTH / 2, 0), line.max + Vec2(CARET_WIDTH / 2, 0)}, caretColor});
    }
    // Reported in every frame, as the field may move on the screen during the editing.
    const Rect rect = GetWidget().ScreenRect();
    Input::SetTextFocus(TextFocus{rect.min, rect.max});
}

} // namespace pimlet
