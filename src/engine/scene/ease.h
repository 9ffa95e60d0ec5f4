// The curves that tweens and animations move along.
#pragma once

namespace pimlet {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr float DEFAULT_OVERSHOOT = 1.70158f; // a tenth past the end

// Exactly 0 at t = 0 and 1 at t = 1. Back and Elastic overshoot between.
float Eased(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

} // namespace pimlet
