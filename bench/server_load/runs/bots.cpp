#include <fmt/core.h>

#include <csignal>
#include <stdexcept>

#include "measure.h"
#include "runs/runs.h"
#include "server_process.h"
#include "support/temp_folder.h"
#include "tick_log.h"

namespace pimlet {
namespace {

constexpr double PATIENCE = 120;
constexpr double POLL = 0.25;

int CountBots(const ServerProcess& server) {
    const std::string answer = server.Ask("bots");
    const size_t at = answer.find("Bots: ");
    return at == std::string::npos ? -1 : std::stoi(answer.substr(at + 6));
}

// Seconds from now until the server has that many bots.
double WaitForBots(const ServerProcess& server, int count) {
    const double asked = WallTime();
    while (CountBots(server) != count) {
        if (WallTime() > asked + PATIENCE) throw std::runtime_error(fmt::format("{} bots never came", count));
        SleepUntil(WallTime() + POLL);
    }
    return WallTime() - asked;
}

struct Frames {
    double perSecond;
    double worstMs;
};

Frames FramesBetween(const TempFolder& saves, double from, double until) {
    const TickLog log = TickLog::Read(saves.Path(), from, until);
    return {static_cast<double>(log.wallMs.size()) / (until - from), Percentile(log.wallMs, 100)};
}

} // namespace

bool RunBots(int bots, int seconds) {
    const TempFolder saves;
    ServerProcess server(ServerProcess::Program::WithTickLog, saves.Path());
    server.WaitForPort();
    const double launched = WallTime();
    while (server.Ask("status").find("Running") == std::string::npos) {
        if (WallTime() > launched + PATIENCE) throw std::runtime_error("The console does not answer");
    }
    SleepUntil(WallTime() + 2);

    const double asked = WallTime();
    server.Ask(fmt::format("bots {}", bots));
    const double arrived = asked + WaitForBots(server, bots);
    SleepUntil(arrived + seconds);
    const double dismissed = WallTime();
    server.Ask("bots 0");
    const double gone = dismissed + WaitForBots(server, 0);
    SleepUntil(gone + 5);
    const double memory = server.PeakMemoryMb();
    // The server writes its frames down as it stops.
    const bool stopped = server.Stop(SIGTERM);

    const Frames arriving = FramesBetween(saves, asked, arrived), crowd = FramesBetween(saves, arrived, dismissed);
    const Frames leaving = FramesBetween(saves, dismissed, gone), after = FramesBetween(saves, gone, gone + 5);
    fmt::print("{} bots arrived in {:.1f} s, at {:.1f} frames a second, the worst {:.0f} ms\n", bots, arrived - asked,
               arriving.perSecond, arriving.worstMs);
    fmt::print("Among them: {:.1f} frames a second for {} s, the worst {:.0f} ms\n", crowd.perSecond, seconds,
               crowd.worstMs);
    fmt::print("They left in {:.1f} s, at {:.1f} frames a second, the worst {:.0f} ms; afterwards {:.1f}, {:.0f} ms\n",
               gone - dismissed, leaving.perSecond, leaving.worstMs, after.perSecond, after.worstMs);
    fmt::print(R"({{"bots": {}, "arrived_s": {:.1f}, "fps": {:.1f}, "worst_ms": {:.0f}, "arriving_worst_ms": {:.0f}, )"
               R"("left_s": {:.1f}, "leaving_worst_ms": {:.0f}, "fps_after": {:.1f}, "rss_mb": {:.0f}}})"
               "\n",
               bots, arrived - asked, crowd.perSecond, crowd.worstMs, arriving.worstMs, gone - dismissed,
               leaving.worstMs, after.perSecond, memory);
    return stopped;
}

} // namespace pimlet
