// Two hours of game time, or PIMLET_SOAK_MINUTES. Ann's game and the server run throughout. In each round a guest and
// some bots join, play everything with her, and leave. Memory must stay flat, and no log may have an error.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/text.h"
#include "pastimes.h"

namespace pimlet::play {
namespace {

constexpr int GUESTS = 4;
constexpr int BOTS = 10;
// Pools and caches fill during the first half. After that, a sample is a megabyte higher now and then, and falls back.
constexpr int ALLOWED_GROWTH_KB = 2048;

struct Footprint {
    int kilobytes;
    int components;
};

struct Sample {
    Footprint server, client;
};

Footprint FootprintOf(const Player& game) {
    return {ParseNumber<int>(game.Ask("heap")).value(), ParseNumber<int>(game.Ask("census")).value()};
}

double MinutesToPlay() {
    const char* minutes = std::getenv("PIMLET_SOAK_MINUTES");
    return minutes ? ParseNumber<double>(minutes).value() : 120;
}

Player MoveIn(Town& town, const std::string& name, int house, bool isNew) {
    const Player player = town.Join(name);
    if (!isNew) return player;
    player.Do("add-points 200");
    town.Server().Do("admin givehouse {} {}", house, name);
    return player;
}

void PlayRound(Town& town, const Player& ann, int round) {
    const int guestHouse = 1 + round % GUESTS;
    const Player guest = MoveIn(town, fmt::format("Guest{}", guestHouse), guestHouse, round < GUESTS);
    town.Server().Do("set-bots {}", BOTS);
    for (const Pastime pastime : Pastimes()) pastime({town, ann, guest, guestHouse, round});
    town.Server().Do("set-bots 0");
    round % 2 == 0 ? guest.Quit() : guest.Kill();

    town.Server().Do("drop-clients");
    ann.WaitFor("Disconnected");
    ann.Click("OK");
    ann.Do("join");
    ann.Wait(10);
    ann.Do("stats"); // what the graphics keep counts too
}

TEST(Bench, Soak) {
    Town town;
    const Player ann = MoveIn(town, "Ann", HOST_HOUSE, true);
    ann.Do("quality low");
    town.Server().Do("quiz-set \"{{preparationDuration: 10, maxQuestionCount: 2}}\"");

    std::vector<Sample> samples;
    fmt::print("minute  server KB  components  client KB  components\n");
    for (int round = 0; town.Elapsed() < MinutesToPlay() * 60; ++round) {
        PlayRound(town, ann, round);
        const auto& [server, client] = samples.emplace_back(Sample{FootprintOf(town.Server()), FootprintOf(ann)});
        fmt::print("{:6.0f} {:10} {:11} {:10} {:11}\n", town.Elapsed() / 60, server.kilobytes, server.components,
                   client.kilobytes, client.components);
        std::fflush(stdout);
    }

    const Sample& halfway = samples[samples.size() / 2];
    EXPECT_LE(samples.back().server.kilobytes - halfway.server.kilobytes, ALLOWED_GROWTH_KB);
    EXPECT_LE(samples.back().client.kilobytes - halfway.client.kilobytes, ALLOWED_GROWTH_KB);
}

} // namespace
} // namespace pimlet::play
