// The one source of time. Nothing else asks the operating system, so a test can let thirty days pass at once.
#pragma once

#include <cstdint>

#include "engine/base/date_time.h"

namespace pimlet {

// Time that moves only when it is told to.
struct ManualTime {
    double real = 0;
    double utc = 1'767'268'860; // 2026-01-01 12:01:00
    int utcOffsetSeconds = 0;

    void Advance(double seconds) {
        real += seconds;
        utc += seconds;
    }
};

// All times are in seconds.
class Clock {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;

    // A longer frame counts as this much game time, so that a stall does not become a leap.
    static constexpr float MAX_DELTA_TIME = 1.0f / 3;

    // Game time: scaled, and constant through a frame. Inside a fixed step these two give the step's time and length.
    static double Time();
    static float DeltaTime();
    static double FixedTime();

    // How far game time has run past the last fixed step, 0 to 1, for drawing between steps.
    static float FixedAlpha();

    // Neither scaled nor limited, and constant through a frame.
    static double UnscaledTime();
    static float UnscaledDeltaTime();

    // Since the program started, read at the moment of the call.
    static double RealTime();

    static DateTime UtcNow();
    static DateTime LocalNow() { return ToLocal(UtcNow()); }
    static DateTime ToLocal(DateTime utc);

    static int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);

    // Takes all time from the given source, which must outlive its use. Null returns to the system's clocks.
    static void UseManualTime(const ManualTime* time);
    static bool IsManual();

    // For the frame loop. BeginFixedStep is false once the fixed steps have caught up with the frame.
    static void BeginFrame();
    static bool BeginFixedStep();
};

} // namespace pimlet
