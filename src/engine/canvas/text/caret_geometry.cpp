#include "engine/canvas/text/caret_geometry.h"

namespace pimlet {
namespace {

float XAt(const ArrangedText::Line& line, size_t offset) {
    const auto stop = std::ranges::lower_bound(line.stops, offset, {}, &ArrangedText::Stop::offset);
    return (stop == line.stops.end() ? line.stops.back() : *stop).x;
}

} // namespace

Rect CaretAt(const ArrangedText& text, size_t offset) {
    auto line = text.lines.begin();
    while (line + 1 != text.lines.end() && line[1].stops.front().offset <= offset) ++line;
    const float x = XAt(*line, offset);
    return {{x, line->bottom}, {x, line->top}};
}

size_t OffsetNearest(const ArrangedText& text, Vec2 point) {
    auto line = text.lines.begin();
    while (line + 1 != text.lines.end() && point.y < line->bottom) ++line;
    // The end of a wrapped line is the start of the next, where the caret would be drawn.
    const bool wraps = line + 1 != text.lines.end() && line[1].stops.front().offset == line->stops.back().offset;
    const std::span stops(line->stops.begin(), line->stops.end() - (wraps ? 1 : 0));
    return std::ranges::min(stops, {}, [&](const ArrangedText::Stop& stop) { return std::abs(stop.x - point.x); })
        .offset;
}

std::vector<Rect> RectsOfRange(const ArrangedText& text, size_t begin, size_t end) {
    std::vector<Rect> rects;
    for (const ArrangedText::Line& line : text.lines) {
        const Rect rect{{XAt(line, begin), line.bottom}, {XAt(line, end), line.top}};
        if (!rect.IsEmpty()) rects.push_back(rect);
    }
    return rects;
}

} // namespace pimlet
