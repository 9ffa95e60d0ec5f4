/*
 * Turns an element's name into a sprite name by trimming and lowercasing it, then trying rules
 * from the most specific to the most general. Mouse names, gamepad names and arrows are settled
 * first, because the later steps cut off words that those names need.
 */
#include "engine/input/glyph_name.h"

#include <utility>

#include "engine/base/text.h"

namespace pimlet::InputGlyphs {
namespace {

constexpr std::pair<std::string_view, std::string_view> SHORT_NAMES[] = {
    {"control", "ctrl"}, {"return", "enter"}, {"escape", "esc"}, {"caps lock", "caps"}, {"delete", "del"},
};

// A gamepad's buttons by where they sit, drawn with the letters most pads print on them.
constexpr std::pair<std::string_view, std::string_view> PAD_NAMES[] = {
    {"pad south", "pad_a"},
    {"pad east", "pad_b"},
    {"pad west", "pad_x"},
    {"pad north", "pad_y"},
    {"left shoulder", "pad_lb"},
    {"right shoulder", "pad_rb"},
    {"left trigger", "pad_lt"},
    {"right trigger", "pad_rt"},
    {"left stick button", "pad_l3"},
    {"right stick button", "pad_r3"},
    {"pad start", "pad_start"},
    {"pad select", "pad_back"},
    {"pad up", "pad_up"},
    {"pad down", "pad_down"},
    {"pad left", "pad_left"},
    {"pad right", "pad_right"},
    {"left stick", "pad_ls"},
    {"right stick", "pad_rs"},
};

bool RemovePrefix(std::string& name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    name.erase(0, prefix.size());
    return true;
}

// The wheel is tested first, then the buttons. Mouse names that fit none, such as "mouse
// horizontal", have no sprite.
std::optional<std::string> MouseSpriteName(const std::string& name) {
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("wheel")) return "mouse_scroll_vertical";
    if (has("left")) return "mouse_left";
    if (has("right")) return "mouse_right";
    if (has("middle") || name.ends_with(" 3")) return "mouse_middle";
    return std::nullopt;
}

} // namespace

std::optional<std::string> ToSpriteName(std::string_view elementName) {
    std::string name = ToLower(Trim(elementName));
    if (name.empty()) return std::nullopt;
    if (name.find("mouse") != std::string::npos) return MouseSpriteName(name);
    for (const auto& [full, sprite] : PAD_NAMES) {
        if (name == full) return std::string(sprite);
    }
    // Has to come before the side is removed, or "left arrow" would end up as "arrow" instead of
    // "left".
    if (name.ends_with(" arrow")) return name.substr(0, name.rfind(' '));

    // Takes off one side at most, so that "left control" and "right control" both become "control"
    // and then "ctrl".
    if (!RemovePrefix(name, "left ")) RemovePrefix(name, "right ");
    RemovePrefix(name, "keypad ");
    // Six characters are "alpha" and one more, so "alpha7" becomes "7" while longer words keep
    // their start.
    if (name.size() == 6) RemovePrefix(name, "alpha");
    for (const auto& [full, brief] : SHORT_NAMES) {
        if (name == full) return std::string(brief);
    }
    // Whatever no rule changed passes through in lower case, "Space" as "space"; an unknown name
    // is not rejected here.
    return name;
}

} // namespace pimlet::InputGlyphs
