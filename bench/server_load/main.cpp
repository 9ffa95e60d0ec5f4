// Starts real dedicated servers on loopback and puts them under strain. docs/performance.md says what each run shows.

#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "chat/bots/pimlet_bot_manager.h"
#include "runs/runs.h"
#include "tick_log.h"

namespace {

// Every client has a socket.
void AllowManyFiles() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

} // namespace

int main(int argc, char** argv) {
    using namespace pimlet;
    if (argc > 1 && std::string_view(argv[1]) == "--serve") return TickLog::Serve({argv + 2, argv + argc});

    CrowdSettings crowd;
    bool empty = false, fullDisk = false;
    int kills = 0, terminations = 0, bots = 0;
    CLI::App options("Measures a dedicated server. The last line of the output is JSON.");
    options.option_defaults()->always_capture_default();
    options
        .add_option("--transport", crowd.transports,
                    "udp or nerivo; given both, the crowd is measured over each in turns, and the last line puts "
                    "nerivo over udp")
        ->check(CLI::IsMember({"udp", "nerivo"}))
        ->expected(1, 2);
    options.add_option("--spans", crowd.spans, "With two transports: the turns of each, its seconds split among them")
        ->check(CLI::Range(1, 20));
    options.add_option("--clients", crowd.clients, "Players who walk, emote and chat")->check(CLI::Range(1, 4000));
    options.add_option("--seconds", crowd.seconds, "How long to measure")->check(CLI::PositiveNumber);
    options.add_option("--hostile", crowd.vandals, "Hostile clients among them")->check(CLI::Range(0, 50));
    options.add_option("--leaderboard", crowd.leaderboardEntries, "Entries that the server has saved already");
    options.add_flag("--empty", empty, "Instead: what a server costs with nobody on it");
    options.add_option("--bots", bots, "Instead: a server with this many bots and nobody else")
        ->check(CLI::Range(1, PimletBotManager::MAX_BOTS));
    options.add_option("--kills", kills, "Instead: kill this many servers while they save");
    options.add_option("--terminations", terminations, "Instead: end this many with SIGTERM");
    options.add_flag("--full-disk", fullDisk, "Instead: let a server's writes fail for a while");
    CLI11_PARSE(options, argc, argv);

    const auto run = [&] {
        if (empty) return RunEmptyServer(crowd.seconds);
        if (bots > 0) return RunBots(bots, crowd.seconds);
        if (kills > 0) return RunStops(kills, SIGKILL);
        if (terminations > 0) return RunStops(terminations, SIGTERM);
        return fullDisk ? RunFullDisk() : RunCrowd(crowd);
    };
    AllowManyFiles();
    try {
        return run() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
