// How long each of a server's frames took. The server under test is this program started again with --serve: the
// whole game as it ships, with a stopwatch round each frame, whose readings it leaves in its save folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pimlet {

struct TickLog {
    // Takes the game's own options, and gives its exit code.
    static int Serve(const std::vector<std::string>& arguments);
    // The frames that began between the two wall times.
    static TickLog Read(const std::filesystem::path& saves, double from, double until);

    std::vector<double> wallMs;
    // Leaves out waiting: for a processor on a busy machine, but also for the disk.
    std::vector<double> processorMs;
};

} // namespace pimlet
