// What the last frame cost.
#pragma once

#include <optional>

namespace pimlet {

class Setup;

struct FrameTiming {
    // From reading input to the start of drawing. Empty before the first frame is over.
    std::optional<float> cpuMs;
    // Empty where the graphics interface has no timers, as OpenGL ES 3.0 has none.
    std::optional<float> gpuMs;

    static void Install(Setup& setup);
    static FrameTiming Latest();
};

} // namespace pimlet
