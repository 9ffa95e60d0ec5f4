/*
 * Times each frame of a game run in this process and reads the times back in another. Serve hooks
 * a pair of callbacks into the frame loop, keeps the readings in memory and writes them out when
 * the game has ended. Read loads that file and keeps the frames of one period.
 */
#include "tick_log.h"

#include <fstream>

#include "app/game.h"
#include "app/options.h"
#include "engine/scene/frame_loop.h"
#include "measure.h"

namespace pimlet {
namespace {

constexpr std::string_view FILE_NAME = "ticks.txt";

struct Frame {
    double start;
    double wall;
    double processor;
};

} // namespace

int TickLog::Serve(const std::vector<std::string>& arguments) {
    const auto options = std::get<LaunchOptions>(ParseOptions(arguments));
    std::vector<Frame> frames;
    double start = 0, processorAtStart = 0;
    // This and the next callback share the two start values, so they must run in turn, and on one
    // thread, because the processor clock is that of the calling thread.
    const auto begin = [&] {
        start = WallTime();
        processorAtStart = ReadClock(CLOCK_THREAD_CPUTIME_ID);
    };
    const auto end = [&] {
        frames.push_back({start, WallTime() - start, ReadClock(CLOCK_THREAD_CPUTIME_ID) - processorAtStart});
    };
    const auto installStopwatch = [&](Setup&) {
        FrameLoop::Add(FramePhase::Input, begin, std::numeric_limits<int>::min());
        FrameLoop::Add(FramePhase::EndOfFrame, end, std::numeric_limits<int>::max());
    };
    const int exitCode = Game(options, {installStopwatch}).Run();

    // Written only after Run has returned, which keeps the writing out of the timings. A server
    // that is killed leaves no readings of its run.
    std::ofstream file(options.dataDir / FILE_NAME);
    // Without fixed, a stream prints six significant digits, and a start of 12345.678 would become
    // 12345.7.
    for (const Frame& frame : frames)
        file << std::fixed << frame.start << ' ' << frame.wall << ' ' << frame.processor << '\n';
    return exitCode;
}

TickLog TickLog::Read(const std::filesystem::path& saves, double from, double until) {
    TickLog log;
    std::ifstream file(saves / FILE_NAME);
    for (Frame frame{}; file >> frame.start >> frame.wall >> frame.processor;) {
        // Only the start decides, with both limits included, so a frame that runs on past the end
        // still counts in full.
        if (frame.start < from || frame.start > until) continue;
        log.wallMs.push_back(frame.wall * 1000);
        log.processorMs.push_back(frame.processor * 1000);
    }
    return log;
}

} // namespace pimlet
