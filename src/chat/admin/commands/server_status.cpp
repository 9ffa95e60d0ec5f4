/*
 * Answers the status command with one line per figure, and gathers the frame figures that it
 * prints. UpdateFrameStats adds one frame per call to an open window and, when the window is long
 * enough, turns it into a rate and a worst frame time. CmdStatus reads only those finished
 * results, while everything else is looked up at the moment of asking. Both must therefore run on
 * the same object, and the frame line is left out until a first window has closed.
 */
#include "chat/admin/commands/server_status.h"

#include <fstream>

#include <malloc.h>
#include <unistd.h>

#include "avatar/networked_pimlet.h"
#include "chat/admin/commands/server_control.h"
#include "chat/admin/player_lookup.h"
#include "engine/base/application.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

// A pending shutdown is asked about first, so it hides a scheduled restart. A restart still being
// checked counts as pending too.
std::string DescribeState(const ServerControl& control) {
    if (control.IsShutdownPending()) return "Shutting down";
    return control.IsRestartScheduled() ? "Restart in " + FormatDuration(control.ScheduledRestartRemaining())
                                        : "Running";
}

// A player has joined once there is an avatar; anyone can open a connection without ever getting that far.
std::string DescribePlayers() {
    const auto bots = std::ranges::count_if(NetworkedPimlet::All(), &NetworkedPimlet::IsBot);
    const int connections = ConnectedClientCount();
    const NetServer* server = FindServer();
    const auto joined = server ? std::ranges::count_if(server->Clients(),
                                                       [](const Connection* client) {
                                                           return NetworkedPimlet::Find(client->ClientId()) != nullptr;
                                                       })
                               : 0;
    // With 5 connections of which 3 have avatars, and 2 bots, the reply is "3 (+2 connecting) (+2
    // bots)".
    const auto connecting = connections - joined;
    return std::to_string(joined) + (connecting > 0 ? fmt::format(" (+{} connecting)", connecting) : "") +
           (bots > 0 ? fmt::format(" (+{} bots)", bots) : "");
}

std::string DescribeUptime() {
    const auto seconds = static_cast<int64_t>(Clock::RealTime());
    // Each remainder strips the larger units before the division: 93784 seconds give 1d 2h 3m 4s.
    return fmt::format("{}d {}h {}m {}s", seconds / SECONDS_PER_DAY, seconds % SECONDS_PER_DAY / SECONDS_PER_HOUR,
                       seconds % SECONDS_PER_HOUR / SECONDS_PER_MINUTE, seconds % SECONDS_PER_MINUTE);
}

std::string DescribeMemory() {
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so the
    // two are added.
    const struct mallinfo2 allocator = mallinfo2();
    const auto resident = ServerStatus::TryGetResidentMemory();
    return "managed heap " +
           ServerStatus::FormatMegabytes(static_cast<int64_t>(allocator.uordblks + allocator.hblkhd)) +
           (resident ? ", process " + ServerStatus::FormatMegabytes(*resident) : "");
}

} // namespace

std::string ServerStatus::FormatMegabytes(int64_t bytes) {
    return fmt::format("{:.0f} MB", static_cast<double>(bytes) / (1024 * 1024));
}

std::optional<int64_t> ServerStatus::TryGetResidentMemory() {
    int64_t totalPages = 0, residentPages = 0;
    // The fields are counted in pages, and the first is read only to reach the second. If either
    // can't be read there is no value, and the reply drops the process part.
    if (!(std::ifstream("/proc/self/statm") >> totalPages >> residentPages)) return std::nullopt;
    return residentPages * sysconf(_SC_PAGESIZE);
}

void ServerStatus::UpdateFrameStats() {
    const double now = Clock::RealTime();
    if (!m_frameStatsWindowStart) m_frameStatsWindowStart = now;
    ++m_frameStatsCount;
    m_frameStatsMax = std::max(m_frameStatsMax, Clock::UnscaledDeltaTime());

    const double length = now - *m_frameStatsWindowStart;
    // The first call opens the window and leaves here with length 0, so the division below never
    // meets a zero.
    if (length < FRAME_STATS_WINDOW) return;
    // Reading a total also resets it for the next window. 600 frames in 10.02 s give 59.9 fps.
    m_frameStatsFps = std::exchange(m_frameStatsCount, 0) / length;
    m_frameStatsWorstMs = std::exchange(m_frameStatsMax, 0.0f) * 1000;
    // Starts from now rather than from the planned end, so a long stall makes one longer window
    // and no short ones after it.
    m_frameStatsWindowStart = now;
}

void ServerStatus::CmdStatus(const ServerControl& control, const CommandCall& call) const {
    call.Reply("Status        : {}", DescribeState(control));
    call.Reply("Version       : {}", Application::Version());
    call.Reply("Players       : {}", DescribePlayers());
    call.Reply("Uptime        : {}", DescribeUptime());
    call.Reply("Game time     : {:.1f}s", Clock::Time());
    call.Reply("Target FPS    : {}", Application::TargetFrameRate());
    if (NetworkManager* network = NetworkManager::Instance())
        call.Reply("Tick rate     : {} Hz", network->Time().TickRate());
    if (m_frameStatsFps > 0) {
        call.Reply("Frames        : {:.1f} fps, worst frame {:.0f} ms (last {:.0f} s)", m_frameStatsFps,
                   m_frameStatsWorstMs, FRAME_STATS_WINDOW);
    }
    call.Reply("Memory        : {}", DescribeMemory());
}

} // namespace pimlet
