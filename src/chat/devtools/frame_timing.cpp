/*
 * Two per-frame hooks measure the real time from the input phase to the draw phase, and keep it
 * for Latest to copy.
 */
#include "chat/devtools/frame_timing.h"

#include "engine/base/process_wide.h"
#include "engine/content/setup.h"

namespace pimlet {
namespace {

constexpr int FIRST = -1000;

ProcessWide<double> s_frameStart;
ProcessWide<FrameTiming> s_latest;

} // namespace

void FrameTiming::Install(Setup& setup) {
    const auto start = [] { *s_frameStart = Clock::RealTime(); };
    const auto stop = [] { s_latest->cpuMs = static_cast<float>((Clock::RealTime() - *s_frameStart) * 1000); };
    setup.EachFrame(FramePhase::Input, start, FIRST);
    setup.EachFrame(FramePhase::Draw, stop, FIRST);
}

// Between the two hooks, this still gives the previous frame's time.
FrameTiming FrameTiming::Latest() {
    return *s_latest;
}

} // namespace pimlet
