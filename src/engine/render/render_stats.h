// What the last drawn frame cost.
#pragma once

#include <cstddef>

namespace pimlet {

struct RenderStats {
    int draws = 0; // of every pass, shadows and canvases included
    int triangles = 0;
    // The scenery's shadows are drawn once and kept until the camera has gone far. A frame that redraws them counts
    // their triangles here instead.
    int bakedTriangles = 0;

    void Count(size_t triangleCount) {
        ++draws;
        triangles += static_cast<int>(triangleCount);
    }
};

} // namespace pimlet
