// Names the picture that stands for a key or mouse button in a prompt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pimlet::InputGlyphs {

// "Left Control" gives "ctrl", "Up Arrow" "up", "Right Mouse Button" "mouse_right".
std::optional<std::string> ToSpriteName(std::string_view elementName);

} // namespace pimlet::InputGlyphs
