// Paints every canvas that can be seen into the renderer's flat lists.
#pragma once

#include <vector>

#include "engine/render/flat_drawing.h"

namespace pimlet {

class Canvas;

void DrawCanvases(FlatFrame& frame);

// The world's canvases that the main camera may see, laid out.
std::vector<Canvas*> WorldCanvasesInView();

} // namespace pimlet
