/*
 * Keeps a list of the enabled canvases and works out the scales that take canvas units to window
 * pixels or to the world.
 */
#include "engine/canvas/canvas.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/platform/window.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<Canvas*>> s_enabled;

} // namespace

std::vector<Canvas*> Canvas::All(Space space) {
    std::vector<Canvas*> canvases;
    std::ranges::copy_if(*s_enabled, std::back_inserter(canvases),
                         [&](Canvas* canvas) { return canvas->space == space; });
    // A stable sort leaves canvases of equal order as they were enabled, the latest in front.
    std::ranges::stable_sort(canvases, {}, &Canvas::order);
    return canvases;
}

float Canvas::OverlayScale() {
    // A 960 by 1080 window has ratios 0.5 and 1, so the scale is about 0.71. The lower bound of 1
    // keeps the scale above zero for OverlaySize to divide by.
    const Vec2 ratio = glm::max(Vec2(Window::Size()), 1.0f) / REFERENCE_SIZE;
    return std::sqrt(ratio.x * ratio.y);
}

Vec2 Canvas::OverlaySize() {
    return Vec2(Window::Size()) / OverlayScale();
}

void Canvas::Describe(Fields& fields) {
    fields("space", space)("order", order)("unitsPerMetre", unitsPerMetre)("maxDistance", maxDistance);
    fields("oneSided", oneSided)("throughWalls", throughWalls);
}

Mat4 Canvas::ToWorld() const {
    return Object().WorldMatrix() * Compose({}, {}, Vec3(1 / unitsPerMetre));
}

void Canvas::OnEnable() {
    s_enabled->push_back(this);
}

void Canvas::OnDisable() {
    std::erase(*s_enabled, this);
}

} // namespace pimlet
