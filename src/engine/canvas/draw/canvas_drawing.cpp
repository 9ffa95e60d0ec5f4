#include "engine/canvas/draw/canvas_drawing.h"

#include <deque>

#include "engine/base/process_wide.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/draw/painter.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/widget_tree.h"
#include "engine/render/camera.h"

namespace pimlet {
namespace {

constexpr Color RING_COLOR = Color::FromRgb(0xFFE9B8);
constexpr float RING_WIDTH = 3, RING_GAP = 3, PLAIN_RADIUS = 9;
constexpr float BEHIND_CAMERA = 20; // metres; a canvas further back than this cannot reach into view

struct Drawing {
    GlyphAtlas atlas;
    FlatDrawList overlay;
    std::deque<FlatDrawList> world; // kept from frame to frame for their memory
};

ProcessWide<Drawing> s_drawing;

// A field is ringed on its own edge, and only if it has one; anything else a little outside.
void PaintRing(Painter& painter, const PlacedWidget& placed, const Control& control) {
    const bool onEdge = control.IsSelectedByPointer();
    if (onEdge && !(placed.image && placed.image->color.a > 0)) return;
    const float reach = onEdge ? 0 : RING_GAP + RING_WIDTH;
    painter.Box({placed.rect.min - reach, placed.rect.max + reach},
                {.color = RING_COLOR.WithAlpha(0),
                 .radius = (placed.image ? placed.image->radius : PLAIN_RADIUS) + reach,
                 .border = onEdge ? RING_WIDTH - 1 : RING_WIDTH,
                 .borderColor = RING_COLOR});
}

void Paint(Painter& painter, const std::vector<PlacedWidget>& widgets) {
    const Control* selected = CanvasEvents::Selected();
    const Widget* ringed = selected ? &selected->GetWidget() : nullptr;
    for (const PlacedWidget& placed : widgets) {
        if (placed.alpha <= 0) continue;
        painter.SetPen({placed.placement, placed.outerClip, placed.alpha});
        if (placed.image) placed.image->Paint(painter, placed.rect);
        if (placed.widget == ringed) PaintRing(painter, placed, *selected);
        if (!placed.label) continue;
        painter.SetPen({placed.placement, placed.clip, placed.alpha});
        placed.label->Paint(painter, placed.rect);
    }
}

bool IsInView(const Canvas& canvas, const Camera& camera) {
    const Vec3 offset = canvas.Object().Position() - camera.Object().Position();
    if (LengthSq(offset) > canvas.maxDistance * canvas.maxDistance) return false;
    if (glm::dot(offset, camera.Object().Forward()) < -BEHIND_CAMERA) return false;
    if (canvas.oneSided && glm::dot(offset, canvas.Object().Forward()) < 0) return false;
    return camera.Layers().Has(canvas.Object().GetLayer());
}

} // namespace

std::vector<Canvas*> WorldCanvasesInView() {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    std::vector<Canvas*> canvases = Canvas::All(Canvas::Space::World);
    std::erase_if(canvases, [&](const Canvas* canvas) { return !IsInView(*canvas, *camera); });
    for (Canvas* canvas : canvases) WidgetTree::LayOut(canvas->GetWidget());
    return canvases;
}

void DrawCanvases(FlatFrame& frame) {
    Drawing& drawing = *s_drawing;
    drawing.atlas.BeginFrame();

    Painter overlayPainter(drawing.overlay, drawing.atlas, true);
    Paint(overlayPainter, WidgetTree::FlattenOverlays());
    frame.overlays.push_back(&drawing.overlay);

    const std::vector<Canvas*> canvases = WorldCanvasesInView();
    drawing.world.resize(std::max(drawing.world.size(), canvases.size()));
    auto list = drawing.world.begin();
    std::vector<PlacedWidget> widgets;
    for (Canvas* canvas : canvases) {
        widgets.clear();
        WidgetTree::Flatten(*canvas, widgets);
        Painter painter(*list, drawing.atlas, false);
        Paint(painter, widgets);
        if (list->indices.empty()) continue;
        frame.world.push_back(
            {&*list++, canvas->ToWorld(), canvas->Object().GetLayer().index, canvas->order, !canvas->throughWalls});
    }
}

} // namespace pimlet
