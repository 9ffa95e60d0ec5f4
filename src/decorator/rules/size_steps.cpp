/*
 * Rounds a scale to multiples of 0.05 and searches by halving for the largest one that fits.
 */
#include "decorator/rules/size_steps.h"

#include "engine/base/math.h"

namespace pimlet::SizeSteps {
namespace {

constexpr int SCALE_CLAMP_ITERATIONS = 7;
// A quotient such as 0.15 / 0.05 can land just below 3, and the slack still counts it as 3.
constexpr float ROUNDING_SLACK = 0.001f; // of a step

float StepsUpTo(float scale) {
    return std::floor(scale / SCALE_STEP + ROUNDING_SLACK);
}

} // namespace

float Next(float scale, int direction) {
    // From 1.02 this gives 1.05 up and 1.00 down, and from 1.00 it gives 1.05 and 0.95.
    return (direction > 0 ? StepsUpTo(scale) + 1 : std::ceil(scale / SCALE_STEP - ROUNDING_SLACK) - 1) * SCALE_STEP;
}

float Nearest(float scale) {
    return std::nearbyint(scale / SCALE_STEP) * SCALE_STEP;
}

float FloorToStep(float scale, float previous) {
    return std::max(previous, StepsUpTo(scale) * SCALE_STEP);
}

float CutBack(float fitting, float failing, const std::function<bool(float)>& fits) {
    const float previous = fitting;
    for (int i = 0; i < SCALE_CLAMP_ITERATIONS; ++i) {
        const float middle = (fitting + failing) / 2;
        (fits(middle) ? fitting : failing) = middle;
    }
    // Rounding down can fall below the starting scale, which is then returned, as it is known to
    // fit.
    return FloorToStep(fitting, previous);
}

} // namespace pimlet::SizeSteps
