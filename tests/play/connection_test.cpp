#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "core/leaderboard/leaderboard_store.h"
#include "engine/base/text.h"
#include "play/fixture/console.h"
#include "support/connect_request.h"

namespace pimlet::play {
namespace {

using namespace testing;

Lines OlderGame(Town& town, const std::string& version) {
    Lines options = town.ConnectOptions();
    options.insert(options.begin(), {"--game-version", version});
    return options;
}

void ClickJoin(const Player& player) {
    player.Do("menu");
    player.Click("Play");
    player.Click("Join");
}

TEST(Versions, AnOldGameIsWarnedAndAnOlderOneRefused) {
    Town town;
    town.StartServer({"--tick-rate", "20"});
    // Neither version may be one that no client can have.
    EXPECT_EQ(Console(town, "minversion 4.3.0 4.3.1"),
              "ERROR: 4.3.1 is newer than this server (4.3.0), so every client would be asked to update.");
    EXPECT_EQ(Console(town, "minversion 4.0.0 4.4"),
              "Usage: minversion [min] [warning] — versions as major.minor.patch, e.g. 'minversion 4.0.3' or "
              "'minversion 4.0.0 4.0.3'");
    EXPECT_EQ(Console(town, "minversion"),
              "Clients older than 4.0.0 are refused (update required), older than 4.0.0 are asked to update.");
    EXPECT_EQ(Console(town, "minversion 4.0.0 4.3.0"),
              "OK: Clients older than 4.0.0 are refused (update required), older than 4.3.0 are asked to update.");
    const Player ann = town.Join("Ann", {"--game-version", "4.2.9"});
    ann.WaitFor("Please update");
    EXPECT_TRUE(ann.HasLogged("[SyncTickRate] Adjust client tick rate from 30 to 20"));

    EXPECT_EQ(Console(town, "minversion 4.3.1"),
              "ERROR: 4.3.1 is newer than this server (4.3.0), so every client would be refused.");
    town.AllowError("[Version] Game 4.2.9 is too old, the server requires 4.3.0");
    EXPECT_THAT(Console(town, "minversion 04.3.0"), HasSubstr("older than 4.3.0 are refused (update required)"));
    const Player bob = town.Launch("Bob", OlderGame(town, "4.2.9"));
    ClickJoin(bob);
    bob.WaitFor("Minimum version required: 4.3.0");
    bob.Wait(0.6);
    bob.Photograph("update_required");
    EXPECT_EQ(Console(town, "list"), "Connected players (1):\n- Ann(0)");
}

TEST(Versions, ASilentGameIsLetInAfterThreeSecondsAndCheckedThen) {
    Town town;
    const Player server = town.Server(), ann = town.Launch("Ann", town.ConnectOptions());
    ann.Do("withhold-version");
    ClickJoin(ann);
    ann.Wait(3);
    EXPECT_THAT(Console(town, "list"), HasSubstr("- [ERROR NO USERNAME](0): Id [0] Address [127.0.0.1:"));
    ann.Do("wait-joined");
    EXPECT_TRUE(server.HasLogged("Client 0 sent no version (older than the handshake): let in, checked after spawn"));
    EXPECT_THAT(Console(town, "setminigame 0 5"),
                EndsWith("is on unknown (older than the version handshake): this needs 4.0.2 or later."));

    town.AllowError("[Version] Version not up to date. Required to update");
    Console(town, "minversion 4.3.0");
    const Player bob = town.Launch("Bob", OlderGame(town, "4.2.0"));
    bob.Do("withhold-version");
    ClickJoin(bob);
    bob.WaitFor("Update required");
    EXPECT_FALSE(bob.Sees("Minimum version"));
}

TEST(Disconnects, AKilledServerSendsThePlayerToTheMenu) {
    Town town;
    const Player ann = town.Join("Ann");
    town.Server().Kill();
    ann.WaitFor("Disconnected", 17);
    ann.Wait(1);
    ann.Photograph("connection_lost");
    EXPECT_EQ(ann.Ask("page"), "MAIN_MENU");
    EXPECT_TRUE(ann.HasLogged("[Network] Connection ended: ConnectionLost"));
    EXPECT_THAT(ann.Do("pimlets"), IsEmpty());
}

TEST(Spawns, AClientThatAsksAgainKeepsOneAvatarAndOneLineASecond) {
    Town town;
    const Player ann = town.Join("Ann");
    for (int ask = 0; ask < 50; ++ask) ann.Do("ask-spawn");
    ann.Wait(0.5);
    EXPECT_THAT(ann.Do("pimlets"), ElementsAre("Ann"));
    EXPECT_EQ(town.Server().TimesLogged("Ignored duplicate spawn request from client 0"), 1u);
    ann.Wait(1);
    ann.Do("ask-spawn");
    ann.Wait(0.5);
    EXPECT_TRUE(town.Server().HasLogged("49 more like this from client 0 within 1 s: Ignored duplicate spawn request"));
}

// The transport, and whether the line has 150 ms of jittered delay and loses one datagram in ten.
class EachTransport : public TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(EachTransport, CarriesAJoinAWalkAChatAndAKickWithItsReason) {
    Town town(std::get<0>(GetParam()));
    town.Server();
    const auto join = [&](const std::string& name) {
        const Player player = town.Launch(name, town.ConnectOptions());
        player.Do("wait-loaded");
        if (std::get<1>(GetParam())) player.Do("link 0.15 0.1 0.05");
        player.Do("join {}", name);
        return player;
    };
    const Player ann = join("Ann");
    ann.Hold("W", 1);
    const Player bob = join("Bob");
    bob.Say("Hello!");
    ann.WaitFor("Bob: Hello!");
    EXPECT_LT(glm::distance(bob.PimletAt("Ann"), ann.PimletAt()), 0.02f);

    EXPECT_EQ(Console(town, "kick 1 too much spam"), "OK: Player [1] kicked. Reason: too much spam");
    bob.WaitFor("Reason: too much spam");
    bob.Wait(1);
    bob.Photograph("kicked");
    EXPECT_EQ(bob.Ask("page"), "MAIN_MENU");
    EXPECT_TRUE(bob.HasLogged("[Network] Connection ended: Kicked (too much spam)"));
    EXPECT_THAT(ann.Do("pimlets"), ElementsAre("Ann"));
}

INSTANTIATE_TEST_SUITE_P(Play, EachTransport, Combine(Values("udp", "ws", "nerivo"), Bool()), [](const auto& info) {
    return std::get<0>(info.param) + (std::get<1>(info.param) ? "OverABadLine" : "");
});

// A player from an address that holds as many connections as one may is told why, over every transport; a flood of
// refusals gives a line a second for the address.
class OneAddress : public TestWithParam<std::string> {};

TEST_P(OneAddress, APlayerBeyondItsLimitIsToldWhy) {
    Town town(GetParam());
    town.StartServer({"--connections-per-address", "2"});
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    const Player cat = town.Launch("Cat", town.ConnectOptions());
    ClickJoin(cat);
    cat.WaitFor("Too many connections from your address");
    cat.Wait(0.6);
    cat.Photograph(fmt::format("too_many_connections_{}", GetParam()));
    EXPECT_EQ(cat.Ask("page"), "MAIN_MENU");
    EXPECT_TRUE(town.Server().HasLogged("Refused a connection from 127.0.0.1:"));
    EXPECT_THAT(ann.Do("pimlets"), UnorderedElementsAre("Ann", "Bob"));
    EXPECT_THAT(bob.Do("pimlets"), UnorderedElementsAre("Ann", "Bob"));
}

INSTANTIATE_TEST_SUITE_P(Play, OneAddress, Values("udp", "ws", "nerivo"));

// A server that splits messages for a game that puts none together ends the join at once: the player reads which
// setting differs, and the game's log says how.
TEST(Connections, ASegmentationMismatchEndsTheJoinAtOnce) {
    Town town("nerivo");
    town.StartServer({"--nerivo-max-segments", "255"});
    const Player ann = town.Launch("Ann", town.ConnectOptions());
    ClickJoin(ann);
    ann.WaitFor("Setting: --nerivo-max-segments", 5);
    ann.Wait(0.6);
    ann.Photograph("segmentation_mismatch");
    EXPECT_TRUE(ann.HasLogged("its --nerivo-max-segments is 2 or more, and this game has --nerivo-max-segments 0"));
    EXPECT_TRUE(town.Server().HasLogged("it asked to disconnect"));
}

// Thousands of connection requests that never finish, from one socket of the player's own machine, keep nobody out:
// on udp:// each asks the library for a peer, and on nerivo:// each new handshake resets the one before.
TEST(Connections, AFloodOfUnfinishedHandshakesKeepsNobodyOut) {
    for (const std::string transport : {"udp", "nerivo"}) {
        Town town(transport);
        town.Server();
        const RequestFlood flood;
        const auto port = static_cast<uint16_t>(town.Port());
        for (uint32_t request = 0; request < 4300; ++request) {
            const uint32_t nonce = request * 2654435761u;
            const std::array<uint8_t, 5> handshake{3, uint8_t(nonce), uint8_t(nonce >> 8), uint8_t(nonce >> 16),
                                                   uint8_t(nonce >> 24)};
            transport == "udp" ? flood.Send(port, nonce) : flood.SendDatagram(port, handshake.data(), handshake.size());
        }
        const Player ann = town.Join("Ann");
        EXPECT_THAT(ann.Do("pimlets"), ElementsAre("Ann")) << transport;
        EXPECT_TRUE(town.Server().HasLogged(transport == "udp" ? "Dropped a connection request from 127.0.0.1:"
                                                               : "a new handshake came from its address and port"))
            << transport;
    }
}

TEST(Leaderboard, APlayerKeepsOneEntryThroughAnOfflineGameAndARestart) {
    Town town;
    Player ann = town.Join("Ann");
    Console(town, "setminigame Ann 99");
    EXPECT_THAT(ann.Do("all-time-leaderboard"), IsEmpty());
    Console(town, "setminigame Ann 100");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 100 online"));
    ann.Quit();

    for (int time = 0; time < 2; ++time) {
        ann = town.PlayOffline("Ann");
        EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 100 online"));
        ann.Quit();
    }

    town.Server().Quit();
    town.StartServer();
    const Player bob = town.Join("Bob");
    EXPECT_THAT(bob.Do("all-time-leaderboard"), ElementsAre("Ann 100"));
    ann = town.Join("Ann");
    Console(town, "setminigame Bob 150\nrename Ann Annie");
    town.Wait(2);
    bob.Quit();
    EXPECT_THAT(town.Join("Cat").Do("all-time-leaderboard"), ElementsAre("Bob 150", "Annie 100 online"));
}

TEST(Leaderboard, APlayerHasOneEntryOnEachOfTwoServers) {
    Town town;
    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 100})");
    const Town::OtherServer other = town.StartAnotherServer("other");
    Player ann = town.Join("Ann");
    town.Wait(2);
    ann.Quit();
    Player there = town.Launch("Ann", other.connectOptions);
    there.Do("join Ann");
    town.Wait(2);
    there.Quit();

    ann = town.Join("Ann");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 100 online"));
    ann.Quit();
    there = town.Launch("Ann", other.connectOptions);
    there.Do("join Ann");
    town.Wait(2);
    EXPECT_THAT(there.Do("all-time-leaderboard"), ElementsAre("Ann 100 online"));
}

std::string SaveOf(const Town& town, const std::string& name) {
    std::ifstream file(town.DataDirOf(name) / "SaveFileV5.json");
    return {std::istreambuf_iterator(file), {}};
}

std::string IdentityOf(const Town& town) {
    std::smatch id;
    const std::string saved = SaveOf(town, "server");
    return std::regex_search(saved, id, std::regex(R"re("SERVER_ID_SERVER_KEY": "([0-9a-f]{32})")re")) ? id[1].str()
                                                                                                       : std::string();
}

// The server is known by the identity that it gives, not by the address that the player typed.
TEST(Leaderboard, OnePlayerHasOneEntryByEveryNameTransportAndPortOfOneServer) {
    Town town;
    const int webPort = Town::FreePort("ws");
    town.StartServer({"--listen", fmt::format("ws://127.0.0.1:{}", webPort)});
    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 150})");
    for (const std::string& address :
         {fmt::format("udp://127.0.0.1:{}", town.Port()), fmt::format("udp://localhost:{}", town.Port()),
          fmt::format("ws://127.0.0.1:{}", webPort)}) {
        Player ann = town.Launch("Ann", {"--connect", address});
        ann.Do("join Ann");
        town.Wait(2);
        EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 150 online")) << address;
        ann.Quit();
    }

    town.Server().Quit();
    const Town::OtherServer moved = town.StartAnotherServer("server");
    Player ann = town.Launch("Ann", moved.connectOptions);
    ann.Do("join Ann");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 150 online")) << "on another port";
}

// A pair from before servers had an identity is offered to each server only as a proof, which only the server that
// issued it can check; that server keeps it, and the old pair stays for an older game on the same folder.
TEST(Leaderboard, AnOldEntryStaysWithTheServerThatIssuedIt) {
    Town town;
    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 150})");
    Player ann = town.Join("Ann");
    town.Wait(2);
    ann.Quit();
    const std::string issued = SaveOf(town, "Ann");
    std::smatch token;
    ASSERT_TRUE(
        std::regex_search(issued, token, std::regex(R"re("LEADERBOARD_TOKEN_KEY#[0-9a-f]{32}": "([0-9a-f]{32})")re")));
    town.WriteSave("Ann", fmt::format(R"({{"MINIGAME_POINTS_KEY": 150, "LEADERBOARD_ID_KEY": 0, )"
                                      R"("LEADERBOARD_TOKEN_KEY": "{}"}})",
                                      token[1].str()));

    const Town::OtherServer other = town.StartAnotherServer("other");
    Player elsewhere = town.Launch("Ann", other.connectOptions);
    elsewhere.Do("join Ann");
    town.Wait(2);
    elsewhere.Quit();
    EXPECT_THAT(SaveOf(town, "Ann"), HasSubstr(fmt::format(R"("LEADERBOARD_TOKEN_KEY": "{}")", token[1].str())))
        << "kept for the server that issued it";

    ann = town.Join("Ann");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 150 online"));
    ann.Quit();
    const std::string after = SaveOf(town, "Ann");
    EXPECT_THAT(after, HasSubstr(fmt::format(R"("LEADERBOARD_TOKEN_KEY": "{}")", token[1].str())))
        << "what an older game claims its entry with";
    EXPECT_THAT(after, HasSubstr(fmt::format(R"("LEADERBOARD_TOKEN_KEY#{}": "{}")", IdentityOf(town), token[1].str())));
}

// Two servers that give one identity, from one copied folder or one claiming the other's, each keep one entry for a
// player who visits them in turns: a visit to one never costs the player the entry on the other.
TEST(Leaderboard, EachOfTwoServersOfOneIdentityKeepsOneEntryForAPlayerWhoVisitsThemInTurns) {
    for (const bool isCopy : {true, false}) {
        Town town;
        town.Server().Quit();
        if (isCopy) {
            std::filesystem::copy(town.DataDirOf("server"), town.DataDirOf("other"),
                                  std::filesystem::copy_options::recursive);
        } else {
            town.WriteSave("other", fmt::format(R"({{"SERVER_ID_SERVER_KEY": "{}"}})", IdentityOf(town)));
        }
        town.StartServer();
        const Town::OtherServer other = town.StartAnotherServer("other");
        town.WriteSave("Bob", R"({"MINIGAME_POINTS_KEY": 100})");
        for (int round = 0; round < (isCopy ? 3 : 2); ++round) {
            for (const Lines& server : {other.connectOptions, town.ConnectOptions()}) {
                const Player bob = town.Launch("Bob", server);
                bob.Do("join Bob");
                town.Wait(2);
                EXPECT_THAT(bob.Do("all-time-leaderboard"), ElementsAre("Bob 100 online"))
                    << (isCopy ? "copy" : "impostor") << ", round " << round << ", on " << server.back();
                bob.Quit();
            }
            if (round != 1 || !isCopy) continue;
            // Servers that give a new entry under the identity on every visit push out neither of the two pairs that
            // Bob has come back with, though all of them have the same entry id.
            for (size_t visit = 0; visit < LeaderboardStore::MAX_OFFERED; ++visit) {
                const std::string name = fmt::format("pretender{}", visit);
                town.WriteSave(name, fmt::format(R"({{"SERVER_ID_SERVER_KEY": "{}"}})", IdentityOf(town)));
                Town::OtherServer pretender = town.StartAnotherServer(name);
                const Player bob = town.Launch("Bob", pretender.connectOptions);
                bob.Do("join Bob");
                town.Wait(2);
                bob.Quit();
                pretender.server.Quit();
            }
        }
    }
}

// An identity written in capitals or with spaces is the same identity. One that cannot be read is kept, and nobody
// gets a new entry, until the operator gives the server a new identity.
TEST(Leaderboard, ADamagedIdentityIsReadAsItCanBeAndOtherwiseKeptUntilTheOperatorDecides) {
    Town town;
    town.AllowError("cannot be read");
    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 150})");
    Player ann = town.Join("Ann");
    town.Wait(2);
    ann.Quit();
    const std::string identity = IdentityOf(town);
    const auto restartWith = [&](const std::string& written) {
        town.Server().Quit();
        town.WriteSave("server",
                       std::regex_replace(SaveOf(town, "server"), std::regex(R"("SERVER_ID_SERVER_KEY": "[^"]*")"),
                                          fmt::format(R"("SERVER_ID_SERVER_KEY": "{}")", written)));
        town.StartServer();
    };

    restartWith(" " + ToUpper(identity) + " ");
    ann = town.Join("Ann");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 150 online"));
    ann.Quit();

    restartWith("not " + identity);
    EXPECT_TRUE(town.Server().HasLogged("every returning player would get a new leaderboard entry"));
    ann = town.Join("Ann");
    ann.Do("add-points 1");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 150")) << "no second entry";
    EXPECT_THAT(SaveOf(town, "server"), HasSubstr("not " + identity));
    EXPECT_THAT(Console(town, "newidentity"), HasSubstr("Returning players get new entries"));
    ann.Do("add-points 1");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), ElementsAre("Ann 152 online", "Ann 150"));
    EXPECT_THAT(SaveOf(town, "server"),
                AllOf(HasSubstr(fmt::format(R"("SERVER_ID_DAMAGED_SERVER_KEY": "not {}")", identity)),
                      Not(HasSubstr(fmt::format(R"("SERVER_ID_SERVER_KEY": "not)")))));
}

// Everybody plays from 127.0.0.1, as a household behind one router would from its address.
TEST(Leaderboard, AHouseholdGetsItsEntriesSoonAndIsToldHowSoon) {
    Town town;
    for (int player = 1; player <= 12; ++player) {
        const std::string name = fmt::format("Player{}", player);
        town.WriteSave(name, R"({"MINIGAME_POINTS_KEY": 150})");
        Player early = town.Join(name);
        town.Wait(1);
        early.Quit();
    }
    town.Server().Quit();
    town.StartServer();

    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 150})");
    town.WriteSave("Bob", R"({"MINIGAME_POINTS_KEY": 150})");
    const Player ann = town.Join("Ann");
    town.Wait(1);
    const Player bob = town.Join("Bob");
    town.Wait(1);
    ann.WaitFor("so yours follows in about 6 minutes");
    bob.WaitFor("so yours follows in about 12 minutes");
    EXPECT_THAT(ann.Do("all-time-leaderboard"), AllOf(SizeIs(12), Not(Contains(HasSubstr("Ann")))))
        << "a restart gave no fresh allowance";
    ann.Do("add-points 1");
    town.Wait(1);
    EXPECT_EQ(std::ranges::count_if(
                  ann.Do("chat-log"),
                  [](const std::string& line) { return line.find("Your place on the leaderboard") != line.npos; }),
              1)
        << "told once";

    town.SkipAhead(6 * 60);
    ann.Do("add-points 1");
    bob.Do("add-points 1");
    town.Wait(2);
    EXPECT_THAT(ann.Do("all-time-leaderboard"), AllOf(SizeIs(13), Contains("Ann 152 online")));
    town.SkipAhead(6 * 60);
    bob.Do("add-points 1");
    town.Wait(2);
    EXPECT_THAT(bob.Do("all-time-leaderboard"), AllOf(SizeIs(14), Contains("Bob 152 online")));
}

} // namespace
} // namespace pimlet::play
