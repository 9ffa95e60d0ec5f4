/*
 * Converts between offsets in a text and places on the screen by searching the stops of each
 * arranged line, where a stop ties an offset to an x and to the room of its character. LineOf
 * chooses the line and XAt the place on it. The searches rely on lines running from top to bottom
 * with rising offsets, on stops sorted by offset, and on each line having a stop. CaretAt and
 * OffsetNearest need at least one line as well, while the other public functions accept an
 * arrangement without lines.
 */
#include "engine/canvas/text/caret_geometry.h"

#include <algorithm>

namespace pimlet {
namespace {

float XAt(const ArrangedText::Line& line, size_t offset) {
    // Takes the first stop at or after the offset. With stops at 0, 2 and 5, offset 3 gives the x
    // of 5, and so does 9, beyond the end.
    const auto stop = std::ranges::lower_bound(line.stops, offset, {}, &ArrangedText::Stop::offset);
    return (stop == line.stops.end() ? line.stops.back() : *stop).x;
}

// On a line that runs both ways, a range may stand in several pieces: the rooms of its characters, joined where they
// touch.
void AddPiecesOfRange(const ArrangedText::Line& line, size_t begin, size_t end, std::vector<Rect>& rects) {
    std::vector<std::pair<float, float>> rooms;
    // The last stop only marks the line's end, so its room is left out.
    for (auto stop = line.stops.begin(); stop + 1 != line.stops.end(); ++stop) {
        if (stop->offset >= begin && stop->offset < end) rooms.emplace_back(stop->left, stop->right);
    }
    // Offset order is not screen order on such a line, and the joining below needs the rooms from
    // left to right. Rooms 0 to 10, 10 to 20 and 35 to 40 become two rectangles, 0 to 20 and 35 to
    // 40.
    std::ranges::sort(rooms);
    constexpr float TOUCHING = 0.01f;
    for (size_t first = 0; first < rooms.size();) {
        float right = rooms[first].second;
        size_t next = first + 1;
        while (next < rooms.size() && rooms[next].first <= right + TOUCHING)
            right = std::max(right, rooms[next++].second);
        const Rect rect{{rooms[first].first, line.bottom}, {right, line.top}};
        if (!rect.IsEmpty()) rects.push_back(rect);
        first = next;
    }
}

std::vector<ArrangedText::Line>::const_iterator LineOf(const ArrangedText& text, size_t offset) {
    // Ends on the last line that starts at or before the offset, so an offset shared by two lines
    // belongs to the lower one.
    auto line = text.lines.begin();
    while (line + 1 != text.lines.end() && line[1].stops.front().offset <= offset) ++line;
    return line;
}

// A wrapped line's last stop is the next line's first, where the caret is drawn.
bool Wraps(const ArrangedText& text, std::vector<ArrangedText::Line>::const_iterator line) {
    return line + 1 != text.lines.end() && line[1].stops.front().offset == line->stops.back().offset;
}

} // namespace

Rect CaretAt(const ArrangedText& text, size_t offset) {
    const auto line = LineOf(text, offset);
    const float x = XAt(*line, offset);
    return {{x, line->bottom}, {x, line->top}};
}

size_t OffsetNearest(const ArrangedText& text, Vec2 point) {
    // A point above the text falls to the first line and one below it to the last.
    auto line = text.lines.begin();
    while (line + 1 != text.lines.end() && point.y < line->bottom) ++line;
    // The end of a wrapped line is the start of the next, where the caret would be drawn.
    const bool wraps = line + 1 != text.lines.end() && line[1].stops.front().offset == line->stops.back().offset;
    const std::span stops(line->stops.begin(), line->stops.end() - (wraps ? 1 : 0));
    return std::ranges::min(stops, {}, [&](const ArrangedText::Stop& stop) { return std::abs(stop.x - point.x); })
        .offset;
}

std::optional<size_t> OffsetBeside(const ArrangedText& text, size_t offset, int way) {
    if (text.lines.empty()) return std::nullopt;
    const auto line = LineOf(text, offset);
    const float here = XAt(*line, offset);
    const std::span stops(line->stops.begin(), line->stops.end() - (Wraps(text, line) ? 1 : 0));
    constexpr float SAME_PLACE = 0.01f;
    std::optional<size_t> best;
    float bestDistance = 0;
    for (const ArrangedText::Stop& stop : stops) {
        // Positive in the direction asked for: from x 30 with way -1, a stop at 20 lies 10 ahead
        // and one at 40 lies -10, which is passed over.
        const float distance = (stop.x - here) * static_cast<float>(way);
        if (stop.offset == offset || distance <= SAME_PLACE) continue;
        // Of two places that look the same, the one nearer in the text.
        const bool nearer = !best || distance < bestDistance - SAME_PLACE ||
                            (distance < bestDistance + SAME_PLACE &&
                             std::abs(static_cast<double>(stop.offset) - static_cast<double>(offset)) <
                                 std::abs(static_cast<double>(*best) - static_cast<double>(offset)));
        if (nearer) {
            best = stop.offset;
            bestDistance = distance;
        }
    }
    return best;
}

std::pair<size_t, size_t> LineBounds(const ArrangedText& text, size_t offset) {
    if (text.lines.empty()) return {offset, offset};
    const auto line = LineOf(text, offset);
    const bool wraps = Wraps(text, line);
    // The last stop of a wrapped line belongs to the next, so the one before it is the end: stops
    // at 0, 4, 5 and 6 give 5.
    const size_t end = wraps && line->stops.size() > 1 ? line->stops.end()[-2].offset : line->stops.back().offset;
    return {line->stops.front().offset, end};
}

std::vector<Rect> RectsOfRange(const ArrangedText& text, size_t begin, size_t end) {
    std::vector<Rect> rects;
    for (const ArrangedText::Line& line : text.lines) {
        if (line.runsBothWays) {
            AddPiecesOfRange(line, begin, end, rects);
            continue;
        }
        // XAt keeps the range within the line. On a line with stops from 6 to 10, the range 2 to 8
        // covers 6 to 8, while 0 to 4 gives the same x twice and so an empty rectangle, which is
        // dropped.
        const Rect rect{{XAt(line, begin), line.bottom}, {XAt(line, end), line.top}};
        if (!rect.IsEmpty()) rects.push_back(rect);
    }
    return rects;
}

} // namespace pimlet
