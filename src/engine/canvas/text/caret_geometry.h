// Goes between positions in a text and places in its arrangement, for carets and selections.
#pragma once

#include <optional>
#include <utility>

#include "engine/canvas/text/text_layout.h"

namespace pimlet {

// A caret with no width. Where a line wraps, it stands at the start of the lower line.
Rect CaretAt(const ArrangedText& text, size_t offset);

size_t OffsetNearest(const ArrangedText& text, Vec2 point);

// The place next to a caret on its line, one cluster the way that `way` (-1 or 1) points on the screen, whichever way
// the text runs there. None at the line's end on that side.
std::optional<size_t> OffsetBeside(const ArrangedText& text, size_t offset, int way);

// Where the caret's line starts and ends, as it was typed. A wrapped line ends before the space it wrapped at.
std::pair<size_t, size_t> LineBounds(const ArrangedText& text, size_t offset);

// One rectangle for each line that the range touches.
std::vector<Rect> RectsOfRange(const ArrangedText& text, size_t begin, size_t end);

} // namespace pimlet
