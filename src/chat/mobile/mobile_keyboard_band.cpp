/*
 * Works out how much of the screen the keyboard covers, trying the best source first: a
 * measurement, then the height in pixels that the platform reports, then a fixed share. The
 * platform's functions and the last measurement live in one process-wide record, so callers share
 * the measuring interval. Without any platform functions the height is zero.
 */
#include "chat/mobile/mobile_keyboard_band.h"

#include <utility>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/platform/window.h"

namespace pimlet {
namespace {

// Measuring crosses into the platform's runtime, which is too slow for every frame.
constexpr double MEASURE_INTERVAL = 0.05;

struct Keyboard {
    MobileKeyboardBand::Platform platform;
    double nextMeasureTime = 0;
    float measuredHeight = 0;
    bool isErrorLogged = false;

    float Measure() {
        try {
            return platform.measure ? Clamp01(platform.measure()) : 0;
        } catch (const std::exception& error) {
            // The flag is set as it is read, so a measurement that keeps failing is logged once
            // and not many times a second.
            if (!std::exchange(isErrorLogged, true)) {
                Log::Warning("[Chat] Could not measure the keyboard: {}", error.what());
            }
            return 0;
        }
    }

    float Height() {
        if (Clock::UnscaledTime() >= nextMeasureTime) {
            nextMeasureTime = Clock::UnscaledTime() + MEASURE_INTERVAL;
            measuredHeight = Measure();
        }
        if (measuredHeight > 0.01f) return measuredHeight;
        if (!platform.isVisible || !platform.isVisible()) return 0;

        const float pixels = platform.reportedPixels ? platform.reportedPixels() : 0;
        // A report of 900 pixels on a screen 2000 high gives 0.45. One pixel or less counts as no
        // answer.
        return pixels > 1 ? Clamp01(pixels / Window::Size().y) : MobileKeyboardBand::FALLBACK_KEYBOARD_HEIGHT;
    }
};

ProcessWide<Keyboard> s_keyboard;

} // namespace

void MobileKeyboardBand::SetPlatform(Platform platform) {
    s_keyboard->platform = std::move(platform);
}

MobileKeyboardBand::Band MobileKeyboardBand::Get(bool keyboardExpected) {
    return {.bottom = keyboardExpected ? s_keyboard->Height() : 0};
}

} // namespace pimlet
