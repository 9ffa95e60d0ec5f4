/*
 * Turns real or manual time into frame time and fixed steps. BeginFrame measures the time since
 * the last frame and adds the limited, scaled part to game time. BeginFixedStep is then called
 * until it returns false, each true being one step to run. Between those calls Time and DeltaTime
 * answer for the step instead of the frame.
 */
#include "engine/base/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr double FIXED_STEP = 0.02;

// Frames that are an exact number of steps long must not lose one to rounding.
constexpr double STEP_TOLERANCE = 1e-7;

struct FrameTimes {
    double time = 0;
    double unscaledTime = Clock::RealTime();
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frames = 0;
    int64_t fixedSteps = 0;
    bool inFixedStep = false;
};

const ManualTime* s_manual = nullptr;
ProcessWide<FrameTimes> s_times;

double InSeconds(auto duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace

double Clock::Time() {
    return s_times->inFixedStep ? FixedTime() : s_times->time;
}
float Clock::DeltaTime() {
    return s_times->inFixedStep ? FIXED_DELTA_TIME : s_times->deltaTime;
}
double Clock::FixedTime() {
    // Multiplied from a whole count, so that rounding errors do not add up over many steps.
    return static_cast<double>(s_times->fixedSteps) * FIXED_STEP;
}
float Clock::FixedAlpha() {
    // At game time 0.05 with two steps done, 0.01 of the next 0.02 has passed, which gives 0.5.
    return static_cast<float>(std::clamp((s_times->time - FixedTime()) / FIXED_STEP, 0.0, 1.0));
}
double Clock::UnscaledTime() {
    return s_times->unscaledTime;
}
float Clock::UnscaledDeltaTime() {
    return s_times->unscaledDeltaTime;
}
int64_t Clock::FrameCount() {
    return s_times->frames;
}
float Clock::TimeScale() {
    return s_times->timeScale;
}
void Clock::SetTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stand still but not run backwards.
    s_times->timeScale = std::max(scale, 0.0f);
}
void Clock::UseManualTime(const ManualTime* time) {
    s_manual = time;
}
bool Clock::IsManual() {
    return s_manual != nullptr;
}

double Clock::RealTime() {
    static const auto start = std::chrono::steady_clock::now();
    return s_manual ? s_manual->real : InSeconds(std::chrono::steady_clock::now() - start);
}

DateTime Clock::UtcNow() {
    return {s_manual ? s_manual->utc : InSeconds(std::chrono::system_clock::now().time_since_epoch())};
}

DateTime Clock::ToLocal(DateTime utc) {
    if (s_manual) return utc + s_manual->utcOffsetSeconds;
    const std::time_t seconds = utc.UnixSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is the one in force at that moment, daylight saving included. Adding it to utc
    // keeps the fraction that time_t dropped.
    return utc + static_cast<double>(local.tm_gmtoff);
}

void Clock::BeginFrame() {
    FrameTimes& times = *s_times;
    const double now = RealTime();
    const double elapsed = now - times.unscaledTime;
    // The limit comes before the scale: a stall of 2 s at half speed adds a sixth of a second of
    // game time, while the unscaled delta is the full 2 s.
    const double scaled = std::min<double>(elapsed, MAX_DELTA_TIME) * times.timeScale;
    times.unscaledTime = now;
    times.unscaledDeltaTime = static_cast<float>(elapsed);
    times.time += scaled;
    times.deltaTime = static_cast<float>(scaled);
    ++times.frames;
}

bool Clock::BeginFixedStep() {
    // Game time 0.05 allows the steps to 0.02 and 0.04 but not 0.06. The call that returns false
    // also ends the step mode, so a loop that stops earlier would leave Time on the step's time.
    s_times->inFixedStep = FixedTime() + FIXED_STEP <= s_times->time + STEP_TOLERANCE;
    if (s_times->inFixedStep) ++s_times->fixedSteps;
    return s_times->inFixedStep;
}

} // namespace pimlet
