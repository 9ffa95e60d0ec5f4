#include <fmt/core.h>

#include <csignal>

#include "measure.h"
#include "runs/runs.h"
#include "server_process.h"
#include "support/temp_folder.h"

namespace pimlet {

bool RunEmptyServer(int seconds) {
    constexpr double PATIENCE = 30;
    const TempFolder saves;
    const double launched = WallTime();
    ServerProcess server(ServerProcess::Program::Shipped, saves.Path());
    while (server.Ask("status").find("Running") == std::string::npos) {
        if (WallTime() > launched + PATIENCE) throw std::runtime_error("The console does not answer");
    }
    const double startSeconds = WallTime() - launched;

    SleepUntil(WallTime() + 1);
    const double usedToStart = server.ProcessorSeconds();
    SleepUntil(WallTime() + seconds);
    fmt::print(R"({{"console_s": {:.2f}, "start_cpu_s": {:.2f}, "rss_mb": {:.1f}, "cpu_percent": {:.2f}}})"
               "\n",
               startSeconds, usedToStart, server.PeakMemoryMb(),
               (server.ProcessorSeconds() - usedToStart) / seconds * 100);
    return server.Stop(SIGTERM);
}

} // namespace pimlet
