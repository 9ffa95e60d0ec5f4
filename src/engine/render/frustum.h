// The space that a view can see, for leaving out what lies beyond it.
#pragma once

#include <array>

#include "engine/base/bounds.h"

namespace pimlet {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection) {
        const Mat4 rows = glm::transpose(viewProjection);
        for (int axis = 0; axis < 3; ++axis) {
            m_planes[axis * 2] = rows[3] + rows[axis];
            m_planes[axis * 2 + 1] = rows[3] - rows[axis];
        }
    }

    // May say yes to a box just outside a corner, but never says no to one inside.
    bool Touches(const Bounds& box) const {
        if (box.IsEmpty()) return false;
        const Vec3 center = box.Center(), extents = box.Extents();
        return std::ranges::all_of(m_planes, [&](Vec4 plane) {
            return glm::dot(Vec3{plane}, center) + glm::dot(glm::abs(Vec3{plane}), extents) + plane.w >= 0;
        });
    }

private:
    std::array<Vec4, 6> m_planes;
};

} // namespace pimlet
