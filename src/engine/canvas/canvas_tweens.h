// Tweens of the canvas's values. Each belongs to the component that it changes, and starts from where that is.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/tween.h"

namespace pimlet {

class CanvasGroup;
class Graphic;
class Widget;

namespace CanvasTween {

Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Recolor(Graphic& graphic, Color color, float duration);
Tween Move(Widget& widget, Vec2 position, float duration);
Tween Resize(Widget& widget, Vec2 size, float duration);
Tween PunchPosition(Widget& widget, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);

} // namespace CanvasTween
} // namespace pimlet
