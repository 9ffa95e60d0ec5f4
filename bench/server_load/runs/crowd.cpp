#include <csignal>

#include "clients/client_threads.h"
#include "clients/resident.h"
#include "clients/vandal.h"
#include "clients/walker.h"
#include "core/leaderboard/leaderboard_store.h"
#include "engine/storage/key_value_file.h"
#include "measure.h"
#include "runs/runs.h"
#include "saved_town.h"
#include "server_process.h"
#include "support/temp_folder.h"
#include "tick_log.h"

namespace pimlet {
namespace {

constexpr double JOIN_PATIENCE = 40;
constexpr double SETTLE_TIME = 1;
constexpr int MAX_RESIDENTS = 20;

void WriteOldLeaderboard(const std::filesystem::path& saves, int entryCount) {
    std::vector<LeaderboardData> entries;
    for (int i = 0; i < entryCount; ++i) entries.push_back({fmt::format("Veteran{}", i), 100});
    KeyValueFile(saves / SavedTown::MainFileName())
        .Save(LeaderboardStore::LEADERBOARD_DATA_KEY, SaveValue::From(entries));
}

// The walkers all come at the same instant. Residents and vandals are on top of their number.
class Population {
public:
    Population(const TownFacts& town, uint16_t port, const CrowdSettings& settings)
        : crowd(settings.clients), m_town(town), m_port(port), m_vandals(settings.vandals) {
        const int residentCount = std::min<int>(MAX_RESIDENTS, std::ssize(town.houses));
        for (int i = 0; i < residentCount; ++i) m_residents.emplace_back(town, port, i, residentCount);
        for (int i = 0; i < settings.clients; ++i) walkers.emplace_back(town, port, crowd, i);
    }

    int Size() const { return static_cast<int>(walkers.size() + m_residents.size() + m_vandals.size()); }

    void Step(size_t index, double now) {
        if (index < m_residents.size()) return m_residents[index].Step(now);
        index -= m_residents.size();
        if (index < walkers.size()) return walkers[index].Step(now);
        if (crowd.measuring) StepVandal(index - walkers.size(), now);
    }

    // What the server confirmed to residents but has not saved, and poses that it took from the wrong client.
    int CountWrongs(const SavedTown& saved) const {
        int wrongs = 0;
        for (const Resident& resident : m_residents) wrongs += std::ssize(saved.FindMissing(resident.Receipts(), 0));
        for (const Walker& walker : walkers) wrongs += walker.GetNotes().forgedPoses;
        return wrongs;
    }

    Crowd crowd;
    std::deque<Walker> walkers;
    std::atomic<int64_t> hostileMessages = 0;

private:
    // Every other one floods. One that is thrown out comes straight back.
    void StepVandal(size_t index, double now) {
        std::optional<Vandal>& vandal = m_vandals[index];
        if (!vandal || vandal->WasDropped()) {
            vandal.emplace(m_town, m_port, index % 2 ? Vandal::FLOODING : Vandal::PERSISTENT,
                           std::bit_cast<uint64_t>(now));
        }
        const int64_t before = vandal->MessagesSent();
        vandal->Step(now);
        hostileMessages += vandal->MessagesSent() - before;
    }

    const TownFacts& m_town;
    uint16_t m_port;
    std::deque<Resident> m_residents;
    std::vector<std::optional<Vandal>> m_vandals;
};

struct Service {
    int dropped = 0;
    std::vector<double> chatDelaysMs, kilobytesPerSecond, nearPoseRates;
};

Service SumUp(const std::deque<Walker>& walkers, int seconds) {
    Service service;
    for (const Walker& walker : walkers) {
        const Walker::Notes& notes = walker.GetNotes();
        service.dropped += walker.WasDropped();
        std::ranges::copy(notes.chatDelaysMs, std::back_inserter(service.chatDelaysMs));
        service.kilobytesPerSecond.push_back(static_cast<double>(notes.receivedBytes) / 1000 / seconds);
        if (notes.nearSeconds > 0) service.nearPoseRates.push_back(notes.nearPoses / notes.nearSeconds);
    }
    return service;
}

void PrintTicks(std::string_view phase, const TickLog& ticks) {
    const auto describe = [](const std::vector<double>& ms) {
        return fmt::format("{:.1f} / {:.1f} / {:.1f}", Percentile(ms, 50), Percentile(ms, 99), Percentile(ms, 100));
    };
    fmt::print("{} ticks {}, median / 99th / worst ms: {} by the clock, {} on the processor\n", ticks.wallMs.size(),
               phase, describe(ticks.wallMs), describe(ticks.processorMs));
}

void PrintLog(ServerProcess& server) {
    for (const std::string_view level : {"warning: ", "error: "}) {
        const auto lines = server.LogLinesWith(level);
        if (!lines.empty())
            fmt::print("{} lines in the server's log like {:.150}\n", lines.size(), lines[lines.size() / 2]);
    }
}

} // namespace

bool RunCrowd(const CrowdSettings& settings) {
    const TownFacts town = TownFacts::Gather();
    const TempFolder saves;
    WriteOldLeaderboard(saves.Path(), settings.leaderboardEntries);
    ServerProcess server(ServerProcess::Program::WithTickLog, saves.Path());
    Population people(town, server.WaitForPort(), settings);

    const double opened = WallTime();
    std::optional<ClientThreads> threads;
    threads.emplace(people.Size(), [&](int index, double now) { people.Step(index, now); });
    while (people.crowd.joined < settings.clients && WallTime() < opened + JOIN_PATIENCE) SleepUntil(WallTime() + 0.01);
    const double joinSeconds = WallTime() - opened;

    const double start = WallTime() + SETTLE_TIME, end = start + settings.seconds;
    SleepUntil(start);
    people.crowd.measuring = true;
    SleepUntil(end);
    people.crowd.measuring = false;
    threads.reset();
    const double memory = server.PeakMemoryMb();
    const bool exitedCleanly = server.Stop(SIGTERM);

    const TickLog ticks = TickLog::Read(saves.Path(), start, end);
    const Service service = SumUp(people.walkers, settings.seconds);
    double load = 0;
    getloadavg(&load, 1);
    fmt::print("Joined in {:.1f} s; the machine's load is {:.1f}\n", joinSeconds, load);
    PrintTicks("while joining", TickLog::Read(saves.Path(), opened, start));
    PrintTicks("while playing", ticks);
    if (settings.vandals > 0) fmt::print("The vandals sent {} messages\n", people.hostileMessages.load());
    const int wrongs = people.CountWrongs(SavedTown(saves.Path()));
    fmt::print("{} things were lost or tampered with\n", wrongs);
    PrintLog(server);
    fmt::print(R"({{"joined": {}, "dropped": {}, "tick_p99_ms": {:.1f}, "rss_mb": {:.0f}, "down_kb_s": {:.1f}, )"
               R"("chat_p99_ms": {:.0f}, "near_pose_hz": {:.1f}}})"
               "\n",
               people.crowd.joined.load(), service.dropped, Percentile(ticks.wallMs, 99), memory,
               Percentile(service.kilobytesPerSecond, 100), Percentile(service.chatDelaysMs, 99),
               Percentile(service.nearPoseRates, 50));
    return exitedCleanly && wrongs == 0 && people.crowd.joined == settings.clients && service.dropped == 0;
}

} // namespace pimlet
