#include <csignal>
#include <map>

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
};

Service SumUp(const std::deque<Walker>& walkers, double seconds) {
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

// What one transport gave, over one span or several.
struct Figures {
    std::string transport;
    bool isSound = true; // Nothing dropped, lost or crashed.
    int joined = 0, dropped = 0;
    double rssMb = 0, downKbPerSecond = 0;
    std::vector<double> tickWallMs, chatDelaysMs, nearPoseRates;
    double nearPoses = 0, nearSeconds = 0;

    double TickP99Ms() const { return Percentile(tickWallMs, 99); }
    double ChatP99Ms() const { return Percentile(chatDelaysMs, 99); }
    // The share of the nearest walkers' poses that never arrived.
    double PoseLoss() const {
        return nearSeconds > 0 ? std::max(0.0, 1 - nearPoses / nearSeconds / POSES_PER_SECOND) : 0;
    }

    // Another span of the same transport: its joined are the fewest of any span, its memory and traffic the most.
    void Add(const Figures& span) {
        const bool isFirst = transport.empty();
        transport = span.transport;
        isSound = isSound && span.isSound;
        joined = isFirst ? span.joined : std::min(joined, span.joined);
        dropped += span.dropped;
        rssMb = std::max(rssMb, span.rssMb);
        downKbPerSecond = std::max(downKbPerSecond, span.downKbPerSecond);
        for (const auto member : {&Figures::tickWallMs, &Figures::chatDelaysMs, &Figures::nearPoseRates}) {
            std::ranges::copy(span.*member, std::back_inserter(this->*member));
        }
        nearPoses += span.nearPoses;
        nearSeconds += span.nearSeconds;
    }

    std::string Json() const {
        return fmt::format(
            R"({{"transport": "{}", "joined": {}, "dropped": {}, "tick_p99_ms": {:.1f}, "rss_mb": {:.0f}, )"
            R"("down_kb_s": {:.1f}, "chat_p99_ms": {:.0f}, "near_pose_hz": {:.1f}, "pose_loss": {:.4f}}})",
            transport, joined, dropped, TickP99Ms(), rssMb, downKbPerSecond, ChatP99Ms(), Percentile(nearPoseRates, 50),
            PoseLoss());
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

Figures MeasureCrowd(const CrowdSettings& settings, const std::string& transport, double seconds) {
    fmt::print("Over {}:// for {:.1f} s\n", transport, seconds);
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

    const double start = WallTime() + SETTLE_TIME, end = start + seconds;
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
    const Service service = SumUp(people.walkers, seconds);
    double load = 0;
    getloadavg(&load, 1);
    fmt::print("Joined in {:.1f} s; the machine's load is {:.1f}\n", joinSeconds, load);
    PrintTicks("while joining", TickLog::Read(saves.Path(), opened, start));
    PrintTicks("while playing", ticks);
    fmt::print("Chat from typing to reading, median / 99th / worst ms: {:.0f} / {:.0f} / {:.0f}\n",
               Percentile(service.chatDelaysMs, 50), Percentile(service.chatDelaysMs, 99),
               Percentile(service.chatDelaysMs, 100));
    fmt::print("While playing the server took {:.2f} cores and the clients {:.2f}\n", serverProcessor / seconds,
               clientProcessor / seconds);
    if (settings.vandals > 0) fmt::print("The vandals sent {} messages\n", people.hostileMessages.load());
    const int wrongs = people.CountWrongs(SavedTown(saves.Path()));
    fmt::print("{} things were lost or tampered with\n", wrongs);
    PrintLog(server);

    Figures figures{
        .transport = transport,
        .isSound = exitedCleanly && wrongs == 0 && people.crowd.joined == settings.clients && service.dropped == 0,
        .joined = people.crowd.joined.load(),
        .dropped = service.dropped,
        .rssMb = memory,
        .downKbPerSecond = Percentile(service.kilobytesPerSecond, 100),
        .tickWallMs = ticks.wallMs,
        .chatDelaysMs = service.chatDelaysMs,
        .nearPoseRates = service.nearPoseRates,
        .nearPoses = service.nearPoses,
        .nearSeconds = service.nearSeconds};
    fmt::print("{}\n\n", figures.Json());
    return figures;
}

// Ours over theirs, for figures of which less is better. Nothing over nothing is even.
double Ratio(double ours, double theirs) {
    if (theirs > 0) return ours / theirs;
    return ours > 0 ? std::numeric_limits<double>::infinity() : 1;
}

} // namespace

// Two transports take turns, a span at a time, the first of each round being the second of the one before, so that
// a machine that gets busier or quieter weighs on both alike.
bool RunCrowd(const CrowdSettings& settings) {
    std::vector<std::string> order = settings.transports;
    const int spans = order.size() > 1 ? std::max(1, settings.spans) : 1;
    std::map<std::string, Figures> totals;
    for (int span = 0; span < spans; ++span) {
        for (const std::string& transport : order) {
            totals[transport].Add(MeasureCrowd(settings, transport, double(settings.seconds) / spans));
        }
        std::ranges::reverse(order);
    }
    const bool isSound = std::ranges::all_of(totals, [](const auto& total) { return total.second.isSound; });
    if (totals.size() == 1) {
        fmt::print("{}\n", totals.begin()->second.Json());
        return isSound;
    }

    std::string json = "{";
    for (const std::string& transport : settings.transports) {
        json += fmt::format(R"("{}": {}, )", transport, totals[transport].Json());
    }
    if (totals.contains("udp") && totals.contains("nerivo")) {
        const Figures &ours = totals["nerivo"], &theirs = totals["udp"];
        const double ticks = Ratio(ours.TickP99Ms(), theirs.TickP99Ms()),
                     loss = Ratio(ours.PoseLoss(), theirs.PoseLoss()),
                     chat = Ratio(ours.ChatP99Ms(), theirs.ChatP99Ms());
        fmt::print(
            "nerivo over udp, {} spans of each: tick p99 {:.2f}, pose loss {:.2f}, chat p99 {:.2f} (each at most "
            "1.2 is the goal)\n",
            spans, ticks, loss, chat);
        json += fmt::format(R"("nerivo_over_udp": {{"tick_p99": {:.3f}, "pose_loss": {:.3f}, "chat_p99": {:.3f}}}, )",
                            ticks, loss, chat);
    }
    json.resize(json.size() - 2);
    fmt::print("{}}}\n", json);
    return isSound;
}

} // namespace pimlet
