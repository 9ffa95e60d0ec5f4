// Chooses what a pass draws, at what detail and in what order. It knows nothing of the graphics card.
#pragma once

#include "engine/render/render_settings.h"
#include "engine/render/scene_view.h"

namespace pimlet {

// One section of a drawable.
struct DrawItem {
    const Drawable* drawable = nullptr;
    const Material* material = nullptr;
    int section = 0;
    Detail detail = Detail::Near;
    float distance = 0;
    bool merged = false; // comes from the scenery's shared buffer
    bool mirrored = false;
};

using DrawList = std::vector<DrawItem>;

// What the camera sees: by queue, then opaque things grouped for batching and blended things from far to near.
// It keeps within what earlier passes and the canvases leave of the quality's triangle budget.
DrawList ListVisible(const SceneView& view, RenderQuality quality, int trianglesSpent = 0, int canvasTriangles = 0);

enum class Casters { Scenery, Moving, All };

// What casts shadows inside a light's view.
DrawList ListCasters(const SceneView& view, const Mat4& lightViewProjection, Casters casters);

// Whether two neighbours in a list can be drawn by one call.
bool CanBatch(const DrawItem& a, const DrawItem& b);

} // namespace pimlet
