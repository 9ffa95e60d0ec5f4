// Nerivo beside ENet on loopback. The last line is JSON: our figures over ENet's, the medians at most 1.5 and the 99th
// percentile of the round trip at most 2.
// The two take turns, so that other load on the machine falls on both.
#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <numeric>
#include <string_view>

#include "link.h"

namespace {

constexpr int TURNS = 9;
constexpr size_t PINGS = 600;
constexpr int BURSTS = 400;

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

void TakeTurn(bench::Link& link, Figures& figures) {
    const std::vector<uint8_t> small(32, 1), large(1000, 2);
    const int64_t allocationsBefore = s_allocations;
    const std::vector<double> roundTrips = link.PingPong(small, PINGS);
    const std::clock_t start = std::clock();
    for (int burst = 0; burst < BURSTS; ++burst) link.SendBurst(large);
    const double microseconds = static_cast<double>(std::clock() - start) * 1e6 / CLOCKS_PER_SEC;
    figures.allocations += s_allocations - allocationsBefore - 1; // Less the list of round trips.

    figures.cpuPerDatagram.push_back(microseconds / (BURSTS * bench::Link::BURST));
    figures.roundTrips.insert(figures.roundTrips.end(), roundTrips.begin(), roundTrips.end());
}

void Report(std::string_view name, const Figures& figures) {
    const double mean = std::reduce(figures.roundTrips.begin(), figures.roundTrips.end()) / figures.roundTrips.size();
    fmt::print("{:<7} round trip {:.1f} us (mean {:.1f}), {:.2f} us of CPU a datagram, {} allocations in {} sends\n",
               name, Median(figures.roundTrips), mean, Median(figures.cpuPerDatagram), figures.allocations,
               TURNS * (2 * PINGS + BURSTS * bench::Link::BURST));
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

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
        fmt::print(help ? stdout : stderr,
                   "usage: build/bench/transport\nTimes a round trip and the processor time of a datagram on loopback, "
                   "over Nerivo and ENet in turns.\nThe last line is JSON: Nerivo's figures over ENet's.\n");
        return help ? 0 : 2;
    }
    const auto nerivo = bench::MakeNerivoLink(), enet = bench::MakeEnetLink();
    Figures warmUp, ours, theirs;
    for (int turn = -2; turn < TURNS; ++turn) {
        TakeTurn(*nerivo, turn < 0 ? warmUp : ours);
        TakeTurn(*enet, turn < 0 ? warmUp : theirs);
    }
    Report("Nerivo", ours);
    Report("ENet", theirs);
    fmt::print(R"({{"round_trip_ratio": {:.3f}, "round_trip_p99_ratio": {:.3f}, "cpu_per_datagram_ratio": {:.3f}}})"
               "\n",
               Median(ours.roundTrips) / Median(theirs.roundTrips),
               Percentile(ours.roundTrips, 0.99) / Percentile(theirs.roundTrips, 0.99),
               Median(ours.cpuPerDatagram) / Median(theirs.cpuPerDatagram));
}
