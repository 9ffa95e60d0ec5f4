// What the picture may cost. Any of it can change between two frames.
#pragma once

#include "engine/base/math.h"

namespace pimlet {

enum class RenderQuality { Low, Medium, High };

struct RenderSettings {
    static RenderSettings& Current();

    RenderQuality quality = RenderQuality::High; // shadows, edge smoothing, and how far detail reaches
    bool bloom = true;
    int samples = 1;              // multisampling: 1, 2, 4 or 8
    int skippedTextureLevels = 0; // 1 halves the resolution of patterned textures, 2 quarters it
};

// The size in pixels of what cameras draw to. It is kept up to date even when nothing is drawn.
IVec2 ScreenSize();
void SetScreenSize(IVec2 pixels);

} // namespace pimlet
