#include "engine/canvas/events/reach.h"

#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"

namespace pimlet {
namespace {

constexpr float AHEAD_WEIGHT = 30; // so that no row is skipped for one that lines up better

// An image with rounded corners, a round button or a ring, leaves what lies beyond its corners to what is under it.
bool IsInsideCorners(const Rect& rect, float radius, Vec2 point) {
    const float round = std::min({radius, rect.Width() / 2, rect.Height() / 2});
    if (round <= 0) return true;
    const Vec2 nearest = glm::clamp(point, rect.min + round, rect.max - round);
    return glm::distance(point, nearest) <= round;
}

bool Blocks(const PlacedWidget& placed, Vec2 point) {
    if (!placed.blocksPointer || !placed.outerClip.Contains(point)) return false;
    const Vec2 local = placed.placement.Undo(point);
    if (!placed.rect.Contains(local)) return false;
    if (placed.image) return placed.image->blocksPointer && IsInsideCorners(placed.rect, placed.image->radius, local);
    const auto* target = placed.widget->Object().Get<PointerTarget>();
    return target && target->IsEnabled();
}

bool SharesClip(const PlacedWidget& placed, const PlacedWidget& other) {
    return placed.outerClip.Intersection(other.outerClip) == placed.outerClip;
}

// How far a move from one rectangle to another goes, or nothing if the other does not lie that way.
std::optional<float> Effort(const Rect& from, const Rect& to, IVec2 direction) {
    const Axis2D along = direction.x != 0 ? AXIS_X : AXIS_Y, across = direction.x != 0 ? AXIS_Y : AXIS_X;
    const float edge = direction[along] > 0 ? from.max[along] : from.min[along];
    const float ahead = (to.Center()[along] - edge) * static_cast<float>(direction[along]);
    // Rows are left by moving up or down, so a sideways move stays in its own.
    const bool inOtherRow = to.min.y > from.max.y || to.max.y < from.min.y;
    if (ahead <= 0 || (along == AXIS_X && inOtherRow)) return std::nullopt;
    return ahead * AHEAD_WEIGHT + std::abs(to.Center()[across] - from.Center()[across]);
}

} // namespace

Widget* Reach::At(Vec2 point) const {
    const auto hit = std::find_if(m_placed.rbegin(), m_placed.rend(),
                                  [&](const PlacedWidget& placed) { return Blocks(placed, point); });
    return hit == m_placed.rend() ? nullptr : hit->widget;
}

bool Reach::IsCovered(const Control& control) const {
    const auto own = std::ranges::find(m_placed, &control.GetWidget(), &PlacedWidget::widget);
    if (own == m_placed.end()) return true;
    // One that is scrolled out of view is as covered as its viewport.
    const Vec2 center = own->placement.Apply(own->rect.Center());
    const bool inView = own->outerClip.Contains(center);
    const Vec2 point = inView ? center : own->outerClip.Center();
    return std::any_of(own + 1, m_placed.end(), [&](const PlacedWidget& above) {
        if (!inView && SharesClip(above, *own)) return false;
        return Blocks(above, point) && !above.widget->Object().IsInside(control.Object());
    });
}

Control* Reach::Neighbour(const Control& from, IVec2 direction) const {
    const Navigation& links = from.navigation;
    if (links.mode == Navigation::Mode::Automatic) return Nearest(from, direction);
    if (links.mode == Navigation::Mode::None) return nullptr;
    const Ref<Control>& sideways = direction.x < 0 ? links.left : links.right;
    const Ref<Control>& upOrDown = direction.y < 0 ? links.down : links.up;
    Control* linked = (direction.x != 0 ? sideways : upOrDown).Get();
    return linked && linked->IsUsable() ? linked : nullptr;
}

Control* Reach::Nearest(const Control& from, IVec2 direction) const {
    const auto origin = std::ranges::find(m_placed, &from.GetWidget(), &PlacedWidget::widget);
    if (origin == m_placed.end()) return nullptr;
    Control* nearest = nullptr;
    std::pair<bool, float> least{true, std::numeric_limits<float>::max()};
    for (const PlacedWidget& placed : m_placed) {
        auto* control = placed.widget->Object().Get<Control>();
        if (!control || control == &from || control->navigation.mode == Navigation::Mode::None) continue;
        const auto effort =
            Effort(origin->placement.Apply(origin->rect), placed.placement.Apply(placed.rect), direction);
        if (!effort) continue;
        // A scrolling list is walked to its end before the selection leaves it.
        const std::pair cost{!SharesClip(placed, *origin), *effort};
        if (cost < least && control->IsUsable() && !IsCovered(*control)) {
            least = cost;
            nearest = control;
        }
    }
    return nearest;
}

} // namespace pimlet
