/*
 * Looks colours up in one palette that is loaded on first use, and parses the text at each lookup,
 * so a malformed colour fails when it is asked for.
 */
#include "engine/content/palette.h"

#include "engine/content/node.h"

namespace pimlet {
namespace {

const Node& Colors() {
    static const Node colors = Node::Load("palette.yaml");
    return colors;
}

Color ColorOf(const Node& entry) {
    const auto color = Color::Parse(entry.Text());
    if (!color) entry.Fail("expected \"#RRGGBB\"");
    return *color;
}

} // namespace

std::optional<Color> Palette::Find(std::string_view name) {
    const Node& entry = Colors()[name];
    return entry ? std::optional(ColorOf(entry)) : std::nullopt;
}

Color Palette::Get(std::string_view name) {
    return ColorOf(Colors().Require(name));
}

} // namespace pimlet
