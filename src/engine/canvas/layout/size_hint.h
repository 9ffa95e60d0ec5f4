// The plain values that layout deals in, and the rule by which a row or column shares out its length.
#pragma once

#include <span>
#include <vector>

#include "engine/base/bounds.h"

namespace pimlet {

// Indexes a Vec2.
enum Axis2D : int { AXIS_X, AXIS_Y };

// What a widget asks for along one axis.
struct SizeHint {
    float min = 0;
    float preferred = 0;
    float flex = 0; // its share of any room that is left over
};

struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;

    static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }

    Vec2 Total() const { return {left + right, top + bottom}; }
    Rect Shrink(const Rect& rect) const { return {rect.min + Vec2(left, bottom), rect.max - Vec2(right, top)}; }
};

// With too little room all shrink alike towards their minimum. With room to spare, the flexible ones grow.
std::vector<float> ShareOut(std::span<const SizeHint> hints, float room);

} // namespace pimlet
