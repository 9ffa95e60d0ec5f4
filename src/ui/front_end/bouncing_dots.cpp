/*
 * Sets each child's height from a sine of unscaled time, so the dots keep hopping when game time
 * is paused.
 */
#include "ui/front_end/bouncing_dots.h"

#include "engine/canvas/widget.h"

namespace pimlet {
namespace {

constexpr double HOP_RATE = 6.5;
constexpr double LAG = 0.9;
constexpr double HOP_HEIGHT = 14;

} // namespace

void BouncingDots::OnUpdate() {
    double phase = Clock::UnscaledTime() * HOP_RATE;
    for (SceneObject* dot : Object().Children()) {
        // The negative half of the sine is cut to 0, so a dot rests for as long as it hops.
        Widget::Of(*dot).position.y = static_cast<float>(std::max(std::sin(phase), 0.0) * HOP_HEIGHT);
        phase -= LAG;
    }
}

} // namespace pimlet
