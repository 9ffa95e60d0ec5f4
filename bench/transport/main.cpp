// Nerivo beside ENet on loopback, first with no limits on what a peer may send, then with the game's own. The last
// line is JSON: our figures over ENet's with the game's limits, and under "limits_off" without them.
// The two take turns, so that other load on the machine falls on both.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>

#include "link.h"

namespace {

constexpr int TURNS = 9;

// How hard each turn drives the link. Under the game's limits a peer that sends more than 500 datagrams a second is
// banned, so the sender keeps below 450 and sheds unreliable ones: there the round trips come in trains that its
// allowance carries (each costs the client a message and an acknowledgement), and each burst waits for its allowance.
struct Pace {
    size_t pings;
    size_t train;
    int bursts;
    std::chrono::milliseconds pause; // After each train and before each burst.
};
constexpr Pace UNLIMITED{600, 600, 400, {}};
constexpr Pace GAME{300, 20, 10, std::chrono::milliseconds(150)};

std::atomic<int64_t> s_allocations = 0;

// Of the values in order, the one that this share of them does not exceed.
double Percentile(std::vector<double> values, double share) {
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    std::ranges::nth_element(values, values.begin() + static_cast<ptrdiff_t>(index));
    return values[index];
}

double Median(std::vector<double> values) {
    return Percentile(std::move(values), 0.5);
}

struct Figures {
    std::vector<double> roundTrips;     // Microseconds.
    std::vector<double> cpuPerDatagram; // Microseconds on all threads, sender and receiver together.
    int64_t allocations = 0;
};

void TakeTurn(bench::Link& link, const Pace& pace, Figures& figures) {
    const std::vector<uint8_t> small(32, 1), large(1000, 2);
    const int64_t allocationsBefore = s_allocations;
    std::vector<double> roundTrips;
    roundTrips.reserve(pace.pings);
    while (roundTrips.size() < pace.pings) {
        if (!roundTrips.empty()) std::this_thread::sleep_for(pace.pause);
        const std::vector<double> train = link.PingPong(small, pace.train);
        roundTrips.insert(roundTrips.end(), train.begin(), train.end());
    }
    const std::clock_t start = std::clock();
    for (int burst = 0; burst < pace.bursts; ++burst) {
        std::this_thread::sleep_for(pace.pause);
        link.SendBurst(large);
    }
    const double microseconds = static_cast<double>(std::clock() - start) * 1e6 / CLOCKS_PER_SEC;
    figures.allocations += s_allocations - allocationsBefore - 1 - static_cast<int64_t>(pace.pings / pace.train);
    // Less the lists of round trips.

    figures.cpuPerDatagram.push_back(microseconds / (pace.bursts * bench::Link::BURST));
    figures.roundTrips.insert(figures.roundTrips.end(), roundTrips.begin(), roundTrips.end());
}

void Report(std::string_view name, const Pace& pace, const Figures& figures) {
    const double mean = std::reduce(figures.roundTrips.begin(), figures.roundTrips.end()) / figures.roundTrips.size();
    fmt::print("{:<7} round trip {:.1f} us (mean {:.1f}), {:.2f} us of CPU a datagram, {} allocations in {} sends\n",
               name, Median(figures.roundTrips), mean, Median(figures.cpuPerDatagram), figures.allocations,
               TURNS * (2 * pace.pings + pace.bursts * bench::Link::BURST));
    fmt::print("{:<7} round trip 99th percentile {:.1f} us, longest {:.1f} us, of {}\n", name,
               Percentile(figures.roundTrips, 0.99), std::ranges::max(figures.roundTrips), figures.roundTrips.size());
}

} // namespace

// Counted below operator new, which neither Asio nor ENet goes through. The sanitizers need these names for themselves.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
}
#endif

namespace {

// Ours over theirs.
std::string Compare(const Pace& pace, bool gameLimits) {
    const auto nerivo = bench::MakeNerivoLink(gameLimits), enet = bench::MakeEnetLink();
    Figures warmUp, ours, theirs;
    for (int turn = -2; turn < TURNS; ++turn) {
        TakeTurn(*nerivo, pace, turn < 0 ? warmUp : ours);
        TakeTurn(*enet, pace, turn < 0 ? warmUp : theirs);
    }
    Report("Nerivo", pace, ours);
    Report("ENet", pace, theirs);
    return fmt::format(
        R"("round_trip_ratio": {:.3f}, "round_trip_p99_ratio": {:.3f}, "cpu_per_datagram_ratio": {:.3f})",
        Median(ours.roundTrips) / Median(theirs.roundTrips),
        Percentile(ours.roundTrips, 0.99) / Percentile(theirs.roundTrips, 0.99),
        Median(ours.cpuPerDatagram) / Median(theirs.cpuPerDatagram));
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
        fmt::print(help ? stdout : stderr,
                   "usage: build/bench/transport\nTimes a round trip and the processor time of a datagram on loopback, "
                   "over Nerivo and ENet in turns, with no limits and then with the game's own.\nThe last line is "
                   "JSON: Nerivo's figures over ENet's with the game's limits, and under \"limits_off\" without.\n");
        return help ? 0 : 2;
    }
    fmt::print("With no limits, round trips back to back:\n");
    const std::string unlimited = Compare(UNLIMITED, false);
    fmt::print("With the game's limits, round trips in trains of {}:\n", GAME.train);
    const std::string game = Compare(GAME, true);
    fmt::print(R"({{"limits": "game", {}, "limits_off": {{{}}}}})"
               "\n",
               game, unlimited);
}
