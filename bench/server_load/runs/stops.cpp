/*
 * Stops servers again and again at random moments and checks that what they had confirmed to their
 * clients is in the save folder afterwards. RunStops shares the stops out among lineages that run
 * at once, each with a thread and a folder of its own. Within a lineage, each server starts on the
 * folder that the one before it left, serves a neighbourhood and is stopped; the receipts are then
 * held against a fresh SavedTown. Each lineage fills one Tally, and RunStops adds these up.
 */
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>
#include <future>

#include "clients/neighbourhood.h"
#include "housing/server/house_store.h"
#include "measure.h"
#include "runs/runs.h"
#include "saved_town.h"
#include "server_process.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

constexpr double LEADERBOARD_SAVE_DELAY = 30;
// For the write itself, which begins when the delay is over.
constexpr double WRITING_TIME = 0.5;
constexpr float SHORTEST_LIFE = 0.5f, LONGEST_LIFE = 13;
constexpr float LONGEST_WRITE = 0.002f;
constexpr int AIMING_PATIENCE_MS = 6000;

struct Tally {
    int stops = 0;
    int stopsInsideAWrite = 0;
    int badStarts = 0;
    int lost = 0;
    std::map<Receipt::Kind, int> confirmed;
};

// How long a confirmed change may wait before its write begins. Votes and leaderboard entries get
// 0, so only WRITING_TIME can excuse their loss.
double SaveDelayOf(Receipt::Kind kind) {
    if (kind == Receipt::Kind::Layout || kind == Receipt::Kind::Letter) return HouseStore::SAVE_DELAY;
    return kind == Receipt::Kind::Points ? LEADERBOARD_SAVE_DELAY : 0;
}

// Few random moments fall inside a write, so some kills wait for one to begin.
void WaitUntilWriting(const std::filesystem::path& saves, std::string_view file) {
    pollfd watch{inotify_init1(IN_CLOEXEC), POLLIN};
    inotify_add_watch(watch.fd, saves.c_str(), IN_CREATE);
    for (const double deadline = WallTime() + AIMING_PATIENCE_MS / 1000.0; WallTime() < deadline;) {
        if (poll(&watch, 1, AIMING_PATIENCE_MS) <= 0) break;
        char events[4096];
        const ssize_t size = read(watch.fd, events, sizeof events);
        // The raw event records are searched as bytes, so any new file whose name contains the
        // word ends the wait. A poll that times out or a failed read ends it too, and the stop
        // then comes unaimed.
        if (size < 0 || std::string_view(events, size).find(file) != std::string_view::npos) break;
    }
    close(watch.fd);
}

// Files last written before the given time are leftovers of earlier stops, which must not count
// again.
int CountHalfWrittenFiles(const std::filesystem::path& saves, std::filesystem::file_time_type since) {
    return static_cast<int>(std::ranges::count_if(std::filesystem::directory_iterator(saves), [&](const auto& file) {
        return file.path().extension() == ".copying" && file.last_write_time() > since;
    }));
}

// One save folder, and the servers that live and die on it one after the other.
class Lineage {
public:
    Lineage(const TownFacts& town, int signal, uint64_t seed) : m_town(town), m_signal(signal), m_random(seed) {}

    Tally Run(int stops) {
        // There is one start more than there are stops: with 3 stops, visits 0 to 3 start four
        // servers, and the last one shows only whether the folder still loads after the third
        // stop.
        for (int visit = 0; visit <= stops; ++visit) {
            // Counted before the server starts, as the server may add votes to the folder from
            // then on.
            const int earlierVotes = SavedTown(m_saves.Path()).Votes();
            ServerProcess server(ServerProcess::Program::Shipped, m_saves.Path());
            const uint16_t port = server.WaitForPort();
            // The log holds only what has been read so far, so this must follow WaitForPort. A
            // start adds at most 1, however many lines match.
            m_tally.badStarts += !server.LogLinesWith("error: ").empty() || !server.LogLinesWith("restored").empty();
            if (visit == stops) break;

            Neighbourhood neighbourhood(m_town, port, visit);
            const double stoppedAt = StopSometime(server);
            // The server has ended by now, so it cannot change the folder while Check reads it.
            Check(neighbourhood.Leave(), earlierVotes, stoppedAt);
        }
        return m_tally;
    }

private:
    double StopSometime(ServerProcess& server) {
        const auto started = std::filesystem::file_time_type::clock::now();
        SleepUntil(WallTime() + m_random.Range(SHORTEST_LIFE, LONGEST_LIFE));
        if (m_random.Chance(0.5f)) {
            const std::string files[] = {"Housing", "Mail", SavedTown::MainFileName()};
            WaitUntilWriting(m_saves.Path(), m_random.Pick(files));
            // Up to 2 ms more, so that the stops fall at different points of the write.
            SleepUntil(WallTime() + m_random.Range(0.0f, LONGEST_WRITE));
        }
        // Taken before the signal, so that the age of a receipt leaves out the time that the
        // server needs to shut down.
        const double stoppedAt = WallTime();
        server.Stop(m_signal);
        ++m_tally.stops;
        m_tally.stopsInsideAWrite += CountHalfWrittenFiles(m_saves.Path(), started) > 0;
        return stoppedAt;
    }

    void Check(const std::vector<Receipt>& receipts, int earlierVotes, double stoppedAt) {
        for (const Receipt& receipt : receipts) ++m_tally.confirmed[receipt.kind];
        for (const Receipt& missing : SavedTown(m_saves.Path()).FindMissing(receipts, earlierVotes)) {
            const double age = stoppedAt - missing.confirmedAt;
            // Only a kill may lose what was still waiting to be saved. Points confirmed 20 s
            // before it are excused, as 20 <= 30 + 0.5, but at 31 s they count as lost. After any
            // other signal, whatever is missing counts.
            if (m_signal == SIGKILL && age <= SaveDelayOf(missing.kind) + WRITING_TIME) continue;
            fmt::print("Lost after {:.1f} s: {}\n", age, missing.ToString());
            ++m_tally.lost;
        }
    }

    const TownFacts& m_town;
    int m_signal;
    Random m_random;
    TempFolder m_saves;
    Tally m_tally;
};

} // namespace

bool RunStops(int count, int signal) {
    const TownFacts town = TownFacts::Gather();
    std::vector<std::future<Tally>> lineages;
    for (int left = count; left > 0; left -= Resident::MAX_VISITS) {
        // The seed is drawn on the calling thread, so the lineages do not share a generator. The
        // loop goes on changing left, which is why it is copied. If MAX_VISITS were 10, a count of
        // 25 would give runs of 10, 10 and 5.
        lineages.push_back(std::async(std::launch::async, [&, left, seed = Random::Shared().Bits()] {
            return Lineage(town, signal, seed).Run(std::min(left, Resident::MAX_VISITS));
        }));
    }

    Tally total;
    for (std::future<Tally>& lineage : lineages) {
        // Waits for the lineage, and throws again here whatever ended it early, such as a server
        // that did not start.
        const Tally tally = lineage.get();
        total.stops += tally.stops;
        total.stopsInsideAWrite += tally.stopsInsideAWrite;
        total.badStarts += tally.badStarts;
        total.lost += tally.lost;
        for (const auto& [kind, number] : tally.confirmed) total.confirmed[kind] += number;
    }
    using enum Receipt::Kind;
    fmt::print("Confirmed: {} house changes, {} letters, {} votes, {} leaderboard entries and {} points\n",
               total.confirmed[Layout], total.confirmed[Letter], total.confirmed[Vote],
               total.confirmed[LeaderboardEntry], total.confirmed[Points]);
    fmt::print(R"({{"stops": {}, "inside_a_write": {}, "bad_starts": {}, "lost": {}}})"
               "\n",
               total.stops, total.stopsInsideAWrite, total.badStarts, total.lost);
    return total.badStarts == 0 && total.lost == 0;
}

} // namespace pimlet
