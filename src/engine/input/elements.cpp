/*
 * Keeps one table of input elements and their names and searches it both ways: from a name,
 * ignoring case, to an element, and from an element back to its name. The table is built on the
 * first lookup and stays unchanged afterwards. Its rows come from runs that count upwards from a
 * first element, so the order of the names has to match the order of the enum values in the
 * header.
 */
#include "engine/input/elements.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/base/text.h"

namespace pimlet {
namespace {

struct NamedElement {
    InputElement element;
    std::string name;
};

class NameTable {
public:
    NameTable() {
        AddKeys();
        AddRun(MouseButton::Left, {"Left Mouse Button", "Right Mouse Button", "Middle Mouse Button"});
        AddRun(MouseAxis::X, {"Mouse Horizontal", "Mouse Vertical", "Mouse Wheel"});
        AddRun(PadButton::South, {"Pad South", "Pad East", "Pad West", "Pad North", "Pad Select", "Pad Start",
                                  "Left Stick Button", "Right Stick Button", "Left Shoulder", "Right Shoulder",
                                  "Pad Up", "Pad Down", "Pad Left", "Pad Right"});
        AddRun(PadAxis::LeftX,
               {"Left Stick X", "Left Stick Y", "Right Stick X", "Right Stick Y", "Left Trigger", "Right Trigger"});
        AddRun(TouchAxis::Horizontal,
               {"Touch Horizontal", "Touch Vertical", "Touch Camera Horizontal", "Touch Camera Vertical"});
        AddRun(TouchButton::Jump, {"Touch Jump", "Touch Camera Switch", "Touch Interact", "Touch Emote Wheel",
                                   "Touch Pause", "Touch Crouch"});
    }

    std::vector<NamedElement> rows;

private:
    void AddKeys() {
        // The inner braces make a string of one character, so the row for Key::A is named "A".
        for (char letter = 'A'; letter <= 'Z'; ++letter) rows.push_back({LetterKey(letter), {letter}});
        AddRun(Key::Digit1, {"1",
                             "2",
                             "3",
                             "4",
                             "5",
                             "6",
                             "7",
                             "8",
                             "9",
                             "0",
                             "Return",
                             "Escape",
                             "Backspace",
                             "Tab",
                             "Space",
                             "Minus",
                             "Equals",
                             "Left Bracket",
                             "Right Bracket",
                             "Backslash"});
        // A run of its own because the numbering has a gap: Backslash is 49 and Semicolon 51.
        AddRun(Key::Semicolon, {"Semicolon", "Quote", "Backquote", "Comma", "Period", "Slash", "Caps Lock"});
        AddRun(Key::F1, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"});
        AddRun(Key::Insert, {"Insert", "Home", "Page Up", "Delete", "End", "Page Down", "Right Arrow", "Left Arrow",
                             "Down Arrow", "Up Arrow"});
        AddRun(Key::KeypadDivide, {"Keypad Divide", "Keypad Multiply", "Keypad Minus", "Keypad Plus"});
        AddRun(Key::KeypadEnter, {"Keypad Enter", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5",
                                  "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9", "Keypad 0"});
        AddRun(Key::LeftControl, {"Left Control", "Left Shift", "Left Alt", "Left Command", "Right Control",
                                  "Right Shift", "Right Alt", "Right Command"});
    }

    // Names elements whose numbers follow one another.
    void AddRun(InputElement element, std::initializer_list<const char*> names) {
        // The element is a copy, so counting its index up leaves the caller's alone. From
        // Semicolon, 51, the seventh name lands on 57, Caps Lock.
        for (const char* name : names) {
            rows.push_back({element, name});
            ++element.index;
        }
    }
};

const std::vector<NamedElement>& Names() {
    // Lives until the program ends, which keeps the views that Name() returns into its strings
    // valid.
    static const NameTable table;
    return table.rows;
}

} // namespace

std::optional<InputElement> InputElement::Named(std::string_view name) {
    for (const NamedElement& row : Names()) {
        if (EqualsIgnoreCase(row.name, name)) return row.element;
    }
    return std::nullopt;
}

std::string_view InputElement::Name() const {
    // Compares controller, axis flag and index together, since indexes repeat between kinds:
    // Key::A and PadButton::Select are both 4.
    const auto row = std::ranges::find(Names(), *this, &NamedElement::element);
    // An element without a row, such as Key::None, gives an empty view.
    return row == Names().end() ? std::string_view() : row->name;
}

Key LetterKey(char letter) {
    // The cast matters because tolower is undefined for negative characters. 'C' gives place 2 and
    // so 4 + 2 = 6, Key::C.
    const int place = std::tolower(static_cast<unsigned char>(letter)) - 'a';
    return place >= 0 && place < 26 ? static_cast<Key>(static_cast<int>(Key::A) + place) : Key::None;
}

} // namespace pimlet
