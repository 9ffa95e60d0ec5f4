#include "core/leaderboard/kept_pairs.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

namespace pimlet {
namespace {

using namespace testing;

constexpr size_t MOST = 8;

std::vector<std::string> Tokens(const std::vector<KeptPair>& pairs) {
    std::vector<std::string> tokens;
    for (const KeptPair& pair : pairs) tokens.push_back(pair.Token);
    return tokens;
}

// What a server that reads one proof is offered at its own address: the pair that it gave, however many visits to
// others of its identity came between; elsewhere, the one proven last.
TEST(KeptPairs, AServerThatReadsOneProofIsOfferedThePairGivenAtItsAddress) {
    std::vector<KeptPair> pairs;
    KeepPair(pairs, {0, "real", "@udp://a:1"}, false, MOST);
    KeepPair(pairs, {0, "copy", "@udp://b:1"}, false, MOST);
    for (const auto& [address, expected] : std::vector<std::pair<std::string, std::string>>{
             {"@udp://a:1", "real"}, {"@udp://b:1", "copy"}, {"@udp://a:1", "real"}, {"@ws://c:2", "real"}}) {
        OrderForAddress(pairs, address);
        EXPECT_EQ(pairs.front().Token, expected) << address;
        KeepPair(pairs, pairs.front(), true, MOST);
    }
    EXPECT_THAT(Tokens(pairs), UnorderedElementsAre("real", "copy")) << "a proof adds no pair";
}

// A server that makes a new entry on every visit pushes out only its own pairs, never one that is proven again and
// again, nor the one given last.
TEST(KeptPairs, BeyondTheMostTheLeastProvenGoesAndTheOldestOfThose) {
    std::vector<KeptPair> pairs;
    KeepPair(pairs, {3, "real", "@udp://a:1"}, false, MOST);
    KeepPair(pairs, {3, "real", "@udp://a:1"}, true, MOST);
    KeepPair(pairs, {4, "visited", "@udp://c:1"}, false, MOST);
    KeepPair(pairs, {4, "visited", "@udp://c:1"}, true, MOST);
    for (int visit = 0; visit < 20; ++visit) {
        KeepPair(pairs, {static_cast<int16_t>(visit), fmt::format("hostile{}", visit), "@udp://h:1"}, false, MOST);
        ASSERT_EQ(pairs.size(), std::min<size_t>(visit + 3, MOST));
        EXPECT_EQ(pairs.front().Token, fmt::format("hostile{}", visit));
        EXPECT_THAT(Tokens(pairs), IsSupersetOf({"real", "visited"})) << visit;
    }
    EXPECT_THAT(Tokens(pairs), Contains("hostile19"));
    EXPECT_THAT(Tokens(pairs), Not(Contains("hostile13"))) << "the oldest of the unproven goes first";
    EXPECT_THAT(Tokens(pairs), Contains("hostile14"));

    // Proven as often, the older one goes.
    std::vector<KeptPair> two;
    KeepPair(two, {0, "older", "@a"}, true, 2);
    KeepPair(two, {1, "newer", "@b"}, true, 2);
    KeepPair(two, {2, "given", "@c"}, false, 2);
    EXPECT_THAT(Tokens(two), ElementsAre("given", "newer"));
}

} // namespace
} // namespace pimlet
