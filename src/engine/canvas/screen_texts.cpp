#include "engine/canvas/screen_texts.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/draw/canvas_drawing.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/canvas/widget_tree.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"

namespace pimlet {
namespace {

constexpr float READABLE_ALPHA = 0.05f;
// In pixels, for the edges of letters that are rounded off.
constexpr float CUT_TOLERANCE = 1;

// With its rectangle in the canvas's space.
std::optional<ScreenText> Read(const PlacedWidget& placed) {
    if (!placed.label || placed.alpha * placed.label->color.a < READABLE_ALPHA) return std::nullopt;
    const ArrangedText& text = placed.label->ArrangedIn(placed.rect);
    const Vec2 origin = placed.label->OriginIn(placed.rect);
    const Rect rect =
        placed.placement.Apply(Rect{text.bounds.min + origin, text.bounds.max + origin}).Intersection(placed.clip);
    if (text.marks.empty() || rect.IsEmpty()) return std::nullopt;
    // A label that clips itself is a field's, which scrolls.
    return ScreenText{placed.label->PlainText(), rect, false, text.overflows && !placed.widget->clip};
}

Rect Project(const Rect& rect, const Mat4& toWorld) {
    Bounds onScreen;
    for (const Vec2& corner : {rect.min, rect.max, Vec2(rect.min.x, rect.max.y), Vec2(rect.max.x, rect.min.y)}) {
        onScreen.Include(Camera::Main()->WorldToScreen(toWorld * Vec4(corner, 0, 1)));
    }
    return onScreen.min.z > 0 ? Rect{onScreen.min, onScreen.max} : Rect{};
}

} // namespace

std::vector<ScreenText> TextsOnScreen() {
    std::vector<ScreenText> texts;
    const auto keepIfOnScreen = [&](ScreenText text) {
        const Rect whole = text.rect;
        text.rect = text.rect.Intersection({{}, Window::Size()});
        if (text.rect.IsEmpty()) return;
        // Over the picture, a text that the screen's edge cuts is cut short, as one too long for its widget is. A
        // text in the world goes out of view as the camera turns.
        const Vec2 cut = glm::max(text.rect.min - whole.min, whole.max - text.rect.max);
        text.overflows |= !text.inWorld && glm::max(cut.x, cut.y) > CUT_TOLERANCE;
        texts.push_back(std::move(text));
    };
    for (Canvas* canvas : WorldCanvasesInView()) {
        std::vector<PlacedWidget> widgets;
        WidgetTree::Flatten(*canvas, widgets);
        for (const PlacedWidget& placed : widgets) {
            if (const auto text = Read(placed))
                keepIfOnScreen({text->text, Project(text->rect, canvas->ToWorld()), true, text->overflows});
        }
    }
    for (const PlacedWidget& placed : WidgetTree::FlattenOverlays()) {
        if (const auto text = Read(placed)) keepIfOnScreen(*text);
    }
    return texts;
}

} // namespace pimlet
