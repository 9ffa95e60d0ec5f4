// A move, turn and scale in the plane: where one rectangle's space lies in another's.
#pragma once

#include "engine/base/bounds.h"

namespace pimlet {

struct Placement {
    Vec2 right{1, 0};
    Vec2 up{0, 1};
    Vec2 origin;

    Vec2 Apply(Vec2 point) const { return origin + right * point.x + up * point.y; }

    // The smallest upright rectangle round the placed one.
    Rect Apply(const Rect& rect) const {
        const Vec2 center = Apply(rect.Center());
        const Vec2 reach = (glm::abs(right) * rect.Width() + glm::abs(up) * rect.Height()) * 0.5f;
        return {center - reach, center + reach};
    }

    // What is scaled to nothing has no way back, and gives a point that no rectangle contains.
    Vec2 Undo(Vec2 point) const {
        const float area = right.x * up.y - right.y * up.x;
        if (area == 0) return Vec2(std::numeric_limits<float>::max());
        const Vec2 offset = point - origin;
        return Vec2(offset.x * up.y - offset.y * up.x, right.x * offset.y - right.y * offset.x) / area;
    }

    Placement operator*(const Placement& inner) const {
        return {right * inner.right.x + up * inner.right.y, right * inner.up.x + up * inner.up.y, Apply(inner.origin)};
    }
};

} // namespace pimlet
