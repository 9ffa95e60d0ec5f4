// How content writes the canvas's own kinds of value.
#pragma once

#include "engine/canvas/layout/size_hint.h"
#include "engine/canvas/sprite.h"
#include "engine/content/fields.h"

namespace pimlet {

// One number, [sides, top and bottom], or [left, right, top, bottom].
void ReadValue(const Node& node, Insets& value);

// A symbol's name.
void ReadValue(const Node& node, Sprite& value);

} // namespace pimlet
