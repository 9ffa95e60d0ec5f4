/*
 * Paints canvases into flat draw lists and hands the frame pointers to them. The overlay list is
 * rebuilt on each call, while a world canvas keeps its list and is repainted only after an
 * interval that depends on its distance and the number of canvases in view. The lists live in
 * process-wide state, so they outlast the call that fills them.
 */
#include "engine/canvas/draw/canvas_drawing.h"

#include <optional>
#include <unordered_map>

#include "engine/base/process_wide.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/draw/painter.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/widget_tree.h"
#include "engine/render/camera.h"
#include "engine/render/crowd_pace.h"

namespace pimlet {
namespace {

constexpr Color RING_COLOR = Color::FromRgb(0xFFE9B8);
constexpr float RING_WIDTH = 3, RING_GAP = 3, PLAIN_RADIUS = 9;
constexpr float BEHIND_CAMERA = 20; // metres; a canvas further back than this cannot reach into view

struct Painting {
    FlatDrawList list;
    // Empty until the first painting, so a canvas that has just come into view does not wait for
    // its interval.
    std::optional<double> paintedAt;
    bool isInView = false;
};

struct Drawing {
    GlyphAtlas atlas;
    FlatDrawList overlay;
    std::unordered_map<Ref<Canvas>, Painting> world;
};

ProcessWide<Drawing> s_drawing;

// A field is ringed on its own edge, and only if it has one; anything else a little outside.
void PaintRing(Painter& painter, const PlacedWidget& placed, const Control& control) {
    const bool onEdge = control.IsSelectedByPointer();
    if (onEdge && !(placed.image && placed.image->color.a > 0)) return;
    // The box grows by 3 + 3 = 6 on each side, and the corner radius by the same amount, which
    // keeps the ring parallel to rounded corners.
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
        // The ring goes over the image but under the label. The label has a clip of its own, so
        // the pen is set again for it.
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
    // The offset points from the camera to the canvas, so a one-sided canvas is kept while its
    // forward axis points away from the viewer.
    if (canvas.oneSided && glm::dot(offset, canvas.Object().Forward()) < 0) return false;
    return camera.Layers().Has(canvas.Object().GetLayer());
}

std::vector<Canvas*> FindCanvasesInView() {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    std::vector<Canvas*> canvases = Canvas::All(Canvas::Space::World);
    std::erase_if(canvases, [&](const Canvas* canvas) { return !IsInView(*canvas, *camera); });
    return canvases;
}

void Refresh(Painting& painting, Canvas& canvas, size_t crowd) {
    // The main camera is read unchecked because the canvases come from FindCanvasesInView, which
    // finds none without one.
    const float distance = glm::distance(canvas.Object().Position(), Camera::Main()->Object().Position());
    const double now = Clock::UnscaledTime();
    // Returning here leaves the earlier painting in the list, ready to be drawn again.
    if (painting.paintedAt && now - *painting.paintedAt < CrowdInterval(distance, crowd)) return;
    painting.paintedAt = now;

    WidgetTree::LayOut(canvas.GetWidget());
    std::vector<PlacedWidget> widgets;
    WidgetTree::Flatten(canvas, widgets);
    Painter painter(painting.list, s_drawing->atlas, false);
    Paint(painter, widgets);
}

} // namespace

std::vector<Canvas*> WorldCanvasesInView() {
    std::vector<Canvas*> canvases = FindCanvasesInView();
    // Laid out without regard to the repaint interval, so the rectangles are current even where
    // the painting is not.
    for (Canvas* canvas : canvases) WidgetTree::LayOut(canvas->GetWidget());
    return canvases;
}

void DrawCanvases(FlatFrame& frame) {
    Drawing& drawing = *s_drawing;
    drawing.atlas.BeginFrame();

    Painter overlayPainter(drawing.overlay, drawing.atlas, true);
    Paint(overlayPainter, WidgetTree::FlattenOverlays());
    frame.overlays.push_back(&drawing.overlay);

    // The flags are cleared, set again for what is in view, and whatever stays unset is erased at
    // the end. That frees its list and makes it paint at once when it returns.
    for (auto& [canvas, painting] : drawing.world) painting.isInView = false;
    const std::vector<Canvas*> canvases = FindCanvasesInView();
    for (Canvas* canvas : canvases) {
        Painting& painting = drawing.world[canvas];
        painting.isInView = true;
        Refresh(painting, *canvas, canvases.size());
        if (painting.list.indices.empty()) continue;
        // The transform is read on every call, so a moving canvas stays in place between repaints.
        // The list's address holds while later canvases are added, as an unordered_map does not
        // move its elements.
        frame.world.push_back({&painting.list, canvas->ToWorld(), canvas->Object().GetLayer().index, canvas->order,
                               !canvas->throughWalls});
    }
    std::erase_if(drawing.world, [](const auto& entry) { return !entry.second.isInView; });
}

} // namespace pimlet
