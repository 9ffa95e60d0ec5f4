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
// What each walker sends, and what the server relays of each of the nearest.
constexpr double POSES_PER_SECOND = 30;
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
    double nearPoses = 0, nearSeconds = 0;

    // The share of the nearest walkers' poses that never arrived.
    double PoseLoss() const {
        return nearSeconds > 0 ? std::max(0.0, 1 - nearPoses / nearSeconds / POSES_PER_SECOND) : 0;
    }
};

Service SumUp(const std::deque<Walker>& walkers, int seconds) {
    Service service;
    for (const Walker& walker : walkers) {
        const Walker::Notes& notes = walker.GetNotes();
        service.dropped += walker.WasDropped();
        std::ranges::copy(notes.chatDelaysMs, std::back_inserter(service.chatDelaysMs));
        service.kilobytesPerSecond.push_back(static_cast<double>(notes.receivedBytes) / 1000 / seconds);
        if (notes.nearSeconds > 0) service.nearPoseRates.push_back(notes.nearPoses / notes.nearSeconds);
        service.nearPoses += notes.nearPoses;
        service.nearSeconds += notes.nearSeconds;
    }
    return service;
}

struct Figures {
    std::string transport;
    bool isSound = false; // Nothing dropped, lost or crashed.
    int joined = 0, dropped = 0;
    double tickP99Ms = 0, rssMb = 0, downKbPerSecond = 0, chatP99Ms = 0, nearPoseHz = 0, poseLoss = 0;

    std::string Json() const {
        return fmt::format(
            R"({{"transport": "{}", "joined": {}, "dropped": {}, "tick_p99_ms": {:.1f}, "rss_mb": {:.0f}, )"
            R"("down_kb_s": {:.1f}, "chat_p99_ms": {:.0f}, "near_pose_hz": {:.1f}, "pose_loss": {:.4f}}})",
            transport, joined, dropped, tickP99Ms, rssMb, downKbPerSecond, chatP99Ms, nearPoseHz, poseLoss);
    }
};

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

Figures MeasureCrowd(const CrowdSettings& settings, const std::string& transport) {
    fmt::print("Over {}://\n", transport);
    const TownFacts town = TownFacts::Gather();
    const TempFolder saves;
    WriteOldLeaderboard(saves.Path(), settings.leaderboardEntries);
    ServerProcess server(ServerProcess::Program::WithTickLog, saves.Path(), transport);
    BareClient::DialOver(transport);
    Population people(town, server.WaitForPort(), settings);

    const double opened = WallTime();
    std::optional<ClientThreads> threads;
    threads.emplace(people.Size(), [&](int index, double now) { people.Step(index, now); });
    while (people.crowd.joined < settings.clients && WallTime() < opened + JOIN_PATIENCE) SleepUntil(WallTime() + 0.01);
    const double joinSeconds = WallTime() - opened;

    const double start = WallTime() + SETTLE_TIME, end = start + settings.seconds;
    people.crowd.posesFrom = start;
    people.crowd.posesUntil = end;
    people.crowd.countingPoses = true;
    SleepUntil(start);
    const double serverProcessorAtStart = server.ProcessorSeconds();
    const double clientProcessorAtStart = ReadClock(CLOCK_PROCESS_CPUTIME_ID);
    people.crowd.measuring = true;
    SleepUntil(end);
    people.crowd.measuring = false;
    const double serverProcessor = server.ProcessorSeconds() - serverProcessorAtStart;
    const double clientProcessor = ReadClock(CLOCK_PROCESS_CPUTIME_ID) - clientProcessorAtStart;
    // The poses of the last ticks may still arrive in time to be played.
    SleepUntil(end + PoseTally::LATEST);
    people.crowd.countingPoses = false;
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
    fmt::print("Chat from typing to reading, median / 99th / worst ms: {:.0f} / {:.0f} / {:.0f}\n",
               Percentile(service.chatDelaysMs, 50), Percentile(service.chatDelaysMs, 99),
               Percentile(service.chatDelaysMs, 100));
    fmt::print("While playing the server took {:.2f} cores and the clients {:.2f}\n",
               serverProcessor / settings.seconds, clientProcessor / settings.seconds);
    if (settings.vandals > 0) fmt::print("The vandals sent {} messages\n", people.hostileMessages.load());
    const int wrongs = people.CountWrongs(SavedTown(saves.Path()));
    fmt::print("{} things were lost or tampered with\n", wrongs);
    PrintLog(server);

    Figures figures{
        .transport = transport,
        .isSound = exitedCleanly && wrongs == 0 && people.crowd.joined == settings.clients && service.dropped == 0,
        .joined = people.crowd.joined.load(),
        .dropped = service.dropped,
        .tickP99Ms = Percentile(ticks.wallMs, 99),
        .rssMb = memory,
        .downKbPerSecond = Percentile(service.kilobytesPerSecond, 100),
        .chatP99Ms = Percentile(service.chatDelaysMs, 99),
        .nearPoseHz = Percentile(service.nearPoseRates, 50),
        .poseLoss = service.PoseLoss()};
    fmt::print("{}\n\n", figures.Json());
    return figures;
}

// Ours over theirs, for figures of which less is better. Nothing over nothing is even.
double Ratio(double ours, double theirs) {
    if (theirs > 0) return ours / theirs;
    return ours > 0 ? std::numeric_limits<double>::infinity() : 1;
}

} // namespace

bool RunCrowd(const CrowdSettings& settings) {
    std::vector<Figures> runs;
    for (const std::string& transport : settings.transports) runs.push_back(MeasureCrowd(settings, transport));
    const bool isSound = std::ranges::all_of(runs, &Figures::isSound);
    if (runs.size() == 1) {
        fmt::print("{}\n", runs[0].Json());
        return isSound;
    }

    // The first is the one measured against.
    const Figures &theirs = runs[0], &ours = runs[1];
    const double ticks = Ratio(ours.tickP99Ms, theirs.tickP99Ms), loss = Ratio(ours.poseLoss, theirs.poseLoss),
                 chat = Ratio(ours.chatP99Ms, theirs.chatP99Ms);
    fmt::print("{} over {}: tick p99 {:.2f}, pose loss {:.2f}, chat p99 {:.2f} (each at most 1.2 is the goal)\n",
               ours.transport, theirs.transport, ticks, loss, chat);
    fmt::print(
        R"({{"{}": {}, "{}": {}, "tick_p99_ratio": {:.3f}, "pose_loss_ratio": {:.3f}, "chat_p99_ratio": {:.3f}}})"
        "\n",
        theirs.transport, theirs.Json(), ours.transport, ours.Json(), ticks, loss, chat);
    return isSound;
}

} // namespace pimlet
