/*
 * Builds small pictures to set within a line of text out of plain boxes and font glyphs, measured
 * in ems from the pen with y upwards. A name is tried as a key cap first, then as a mouse picture,
 * and what is left goes to the icon font. A cap's label is laid out as a sprite of its own and
 * then moved onto the key by its advance. Apart from constant tables, no state is kept here
 * between calls.
 */
#include "engine/canvas/text/inline_sprite.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/base/text.h"

namespace pimlet {
namespace {

constexpr Color CAP{0.957f, 0.925f, 0.867f, 1}, CAP_EDGE{0.62f, 0.58f, 0.52f, 1}, INK{0.17f, 0.2f, 0.24f, 1};
constexpr Color LIT{0.94f, 0.5f, 0.22f, 1};
// A cap spans -0.22 to 0.92 and its face starts LIP higher, at -0.13. The face's middle is thus
// 0.395, and labels are centred at 0.39 to match, so these numbers must change together.
constexpr float BOTTOM = -0.22f, HEIGHT = 1.14f, LIP = 0.09f, SIDE_GAP = 0.08f, TRAILING_GAP = 0.2f;

struct Cap {
    std::string_view name;
    std::string_view label; // a Material icon's name follows a colon
    Color color = CAP;
    bool round = false;
};

constexpr Cap CAPS[] = {
    {"ctrl", "Ctrl"},
    {"alt", "Alt"},
    {"shift", "Shift"},
    {"del", "Del"},
    {"space", "Space"},
    {"enter", "Enter"},
    {"esc", "Esc"},
    {"tab", "Tab"},
    {"caps", "Caps"},
    {"backspace", ":backspace"},
    {"up", ":arrow_upward"},
    {"down", ":arrow_downward"},
    {"left", ":arrow_back"},
    {"right", ":arrow_forward"},
    {"arrows", ":open_with"},
    {"pad_a", "A", {0.53f, 0.8f, 0.42f, 1}, true},
    {"pad_b", "B", {0.97f, 0.53f, 0.45f, 1}, true},
    {"pad_x", "X", {0.5f, 0.74f, 0.97f, 1}, true},
    {"pad_y", "Y", {1, 0.83f, 0.38f, 1}, true},
    {"pad_lb", "LB", CAP, true},
    {"pad_rb", "RB", CAP, true},
    {"pad_lt", "LT", CAP, true},
    {"pad_rt", "RT", CAP, true},
    {"pad_ls", "L", CAP, true},
    {"pad_rs", "R", CAP, true},
    {"pad_l3", "L3", CAP, true},
    {"pad_r3", "R3", CAP, true},
    {"pad_start", ":menu", CAP, true},
    {"pad_back", ":filter_none", CAP, true},
    {"pad_dpad", ":gamepad", CAP, true},
    {"pad_up", ":keyboard_arrow_up", CAP, true},
    {"pad_down", ":keyboard_arrow_down", CAP, true},
    {"pad_left", ":keyboard_arrow_left", CAP, true},
    {"pad_right", ":keyboard_arrow_right", CAP, true},
};

// A name added here without a case in `Mouse` shows two unlit buttons, as "mouse_move" does.
constexpr std::string_view MOUSE_NAMES[] = {"mouse_move",   "mouse_left",   "mouse_right",
                                            "mouse_middle", "mouse_scroll", "mouse_scroll_vertical"};

std::optional<Cap> FindCap(std::string_view name) {
    // Printable ASCII characters need no table entry: each is its own label. The result views the
    // caller's `name`, so it must not outlive it.
    if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return Cap{name, name};
    const auto cap = std::ranges::find(CAPS, name, &Cap::name);
    return cap == std::end(CAPS) ? std::nullopt : std::optional(*cap);
}

bool IsMouse(std::string_view name) {
    return std::ranges::find(MOUSE_NAMES, name) != std::end(MOUSE_NAMES);
}

TextMark Box(Vec2 corner, Vec2 size, float radius, Color color) {
    return {std::nullopt, corner, size, radius, color, 1, false};
}

InlineSprite Icon(std::string_view name, float size, float bottom, std::optional<Color> color) {
    FontLibrary& fonts = FontLibrary::Get();
    // A name that the font lacks shows its question mark instead of failing.
    const Glyph glyph = fonts.Find({Font::Icons}, fonts.FindIcon(name).value_or(U'?'));
    return {{{glyph, {0, bottom}, Vec2(size), 0, color, 1, !color}}, size, {{0, bottom}, {size, bottom + size}}};
}

InlineSprite Label(std::string_view label) {
    // The size test lets the ":" key show a colon rather than look up an icon with an empty name.
    if (label.size() > 1 && label.starts_with(':')) return Icon(label.substr(1), 0.76f, 0.01f, INK);
    const float size = label.size() == 1 ? 0.76f : 0.6f;
    InlineSprite sprite;
    for (char32_t code : DecodeUtf8(label.size() == 1 ? ToUpper(label) : label)) {
        const Glyph glyph = FontLibrary::Get().Find({Font::Body, true}, code);
        // Lowering the baseline by 0.357 of the size puts the middle of a capital at 0.39: at size
        // 0.6 the baseline is 0.176.
        sprite.marks.push_back({glyph, {sprite.advance, 0.39f - size * 0.357f}, Vec2(size), 0, INK, 1, false});
        sprite.advance += glyph.advance * size;
    }
    return sprite;
}

InlineSprite KeyCap(const Cap& cap) {
    const InlineSprite label = Label(cap.label);
    // Only labels of several glyphs get padding: an advance of 1.2 gives a width of 1.66, while a
    // lone letter or icon keeps at least 1.095.
    const float width = std::max(HEIGHT - LIP / 2, label.advance + (label.marks.size() > 1 ? 0.46f : 0));
    const float radius = cap.round ? HEIGHT / 2 : 0.22f;
    // The edge comes before the face, which covers all of it but the strip of LIP at the bottom.
    InlineSprite sprite{{Box({SIDE_GAP, BOTTOM}, {width, HEIGHT}, radius, CAP_EDGE),
                         Box({SIDE_GAP, BOTTOM + LIP}, {width, HEIGHT - LIP}, radius, cap.color)},
                        SIDE_GAP + width + TRAILING_GAP,
                        {{SIDE_GAP, BOTTOM}, {SIDE_GAP + width, BOTTOM + HEIGHT}}};
    for (TextMark mark : label.marks) {
        mark.position.x += SIDE_GAP + (width - label.advance) / 2;
        sprite.marks.push_back(mark);
    }
    return sprite;
}

InlineSprite Mouse(std::string_view name) {
    constexpr float WIDTH = 0.84f, LEFT = SIDE_GAP + 0.08f, MIDDLE = LEFT + WIDTH / 2;
    const bool wheel = name.starts_with("mouse_scroll");
    InlineSprite sprite{{Box({LEFT, BOTTOM}, {WIDTH, HEIGHT}, 0.38f, CAP)},
                        LEFT + WIDTH + TRAILING_GAP,
                        {{LEFT, BOTTOM}, {LEFT + WIDTH, BOTTOM + HEIGHT}}};
    // Buttons span 0.28 to 0.55 and 0.61 to 0.88, even about the middle at 0.58.
    const auto addButton = [&](float x, bool lit) {
        sprite.marks.push_back(Box({x, 0.34f}, {0.27f, 0.46f}, 0.12f, lit ? LIT : CAP_EDGE));
    };
    if (wheel || name == "mouse_middle") {
        sprite.marks.push_back(Box({MIDDLE - 0.11f, wheel ? 0.2f : 0.4f}, {0.22f, wheel ? 0.6f : 0.4f}, 0.11f, LIT));
    } else {
        addButton(MIDDLE - 0.3f, name == "mouse_left");
        addButton(MIDDLE + 0.03f, name == "mouse_right");
    }
    return sprite;
}

} // namespace

bool InlineSprite::IsInputGlyph(std::string_view name) {
    return FindCap(name) || IsMouse(name);
}

bool InlineSprite::Exists(std::string_view name) {
    // Key and mouse names are settled first, without touching the font library.
    return IsInputGlyph(name) || FontLibrary::Get().FindIcon(name);
}

InlineSprite InlineSprite::Make(std::string_view name) {
    if (const auto cap = FindCap(name)) return KeyCap(*cap);
    return IsMouse(name) ? Mouse(name) : Icon(name, 1.1f, -0.19f, std::nullopt);
}

} // namespace pimlet
