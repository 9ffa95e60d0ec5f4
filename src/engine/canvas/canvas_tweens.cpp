/*
 * Builds tweens that write straight into a component's fields, with that component as their owner.
 */
#include "engine/canvas/canvas_tweens.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"

namespace pimlet::CanvasTween {
namespace {

// The value is a member of the owner, so it lasts as long as the tween.
template <class T>
Tween Member(const Component& owner, T& value, T to, float duration) {
    return Tween::To(
        &owner, [&value] { return value; }, [&value](T now) { value = now; }, to, duration);
}

} // namespace

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Member(group, group.alpha, alpha, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    // Only the alpha moves here, whereas Recolor writes the whole color, so the two overlap if run
    // together on one graphic.
    return Member(graphic, graphic.color.a, alpha, duration);
}

Tween Recolor(Graphic& graphic, Color color, float duration) {
    return Member(graphic, graphic.color, color, duration);
}

Tween Move(Widget& widget, Vec2 position, float duration) {
    return Member(widget, widget.position, position, duration);
}

Tween Resize(Widget& widget, Vec2 size, float duration) {
    return Member(widget, widget.size, size, duration);
}

Tween PunchPosition(Widget& widget, Vec2 punch, float duration, int vibrato, float elasticity) {
    // The resting position is taken once, when the tween is made, and each step is set from it, so
    // steps do not add up. A share of 0.5 with a punch of (20, 0) adds 10 to x.
    return Tween::Punch(&widget, duration, vibrato, elasticity, [&widget, punch, rest = widget.position](float share) {
        widget.position = rest + punch * share;
    });
}

} // namespace pimlet::CanvasTween
