// What a client's frame costs in a crowd, at Medium quality and 60 frames a second. The bots are on a dedicated server.

#include <gtest/gtest.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

TEST(Bench, Crowds) {
    Town town;
    const Player ann = town.Join("Ann"), server = town.Server();
    const auto measure = [&](std::string_view view, double settlingSeconds) {
        ann.Do("profile {}", settlingSeconds);
        fmt::print("{:18} {}\n", view, ann.Ask("profile 5"));
        ann.Photograph(view);
    };
    ann.Do("quality medium");
    ann.Do("fps 60");

    ann.Do("teleport 0 0 -20 0");
    ann.Do("camera 0 5 -27  0 1 -10");
    measure("alone", 2);
    server.Do("crowd 50");
    measure("crowd-50", 3);
    server.Do("crowd 500");
    measure("crowd-500", 3);

    server.Do("set-bots 50 at 0 0.5 68 dance");
    ann.Do("teleport 0 0 57 0");
    ann.Do("camera 0 5 50  0 5 88");
    server.Do("play-song LongBridge 22");
    measure("concert-crowd-50", 3);
}

} // namespace
} // namespace pimlet::play
