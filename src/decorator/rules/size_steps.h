// The sizes that a poster can take: steps of 5 %, as far as there is room.
#pragma once

#include <functional>

namespace pimlet {

enum class SizeNote { Smallest, Biggest, NoRoom, Match };

namespace SizeSteps {

inline constexpr float SCALE_STEP = 0.05f;

// The next step up or down. From between two steps, that is the nearer one in the direction.
float Next(float scale, int direction);
float Nearest(float scale);
float FloorToStep(float scale, float previous);

// The largest step that still fits, given a scale that does and a larger one that does not.
float CutBack(float fitting, float failing, const std::function<bool(float scale)>& fits);

} // namespace SizeSteps
} // namespace pimlet
