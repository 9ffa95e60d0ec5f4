// Goes between positions in a text and places in its arrangement, for carets and selections.
#pragma once

#include "engine/canvas/text/text_layout.h"

namespace pimlet {

// A caret with no width. Where a line wraps, it stands at the start of the lower line.
Rect CaretAt(const ArrangedText& text, size_t offset);

size_t OffsetNearest(const ArrangedText& text, Vec2 point);

// One rectangle for each line that the range touches.
std::vector<Rect> RectsOfRange(const ArrangedText& text, size_t begin, size_t end);

} // namespace pimlet
