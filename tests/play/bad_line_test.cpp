#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <unistd.h>

#include "play/fixture/console.h"
#include "play/fixture/udp_relay.h"

namespace pimlet::play {
namespace {

using namespace testing;

// From an address of loopback that is not the players' own.
void SendFrom(const char* address, int port, int serverPort, const std::vector<std::vector<uint8_t>>& datagrams) {
    const sockaddr_in server{.sin_family = AF_INET,
                             .sin_port = htons(static_cast<uint16_t>(serverPort)),
                             .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const sockaddr_in from{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {inet_addr(address)}};
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0) {
        for (const std::vector<uint8_t>& datagram : datagrams) {
            sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&server),
                   sizeof server);
        }
    }
    close(socket);
}

// As if from that many machines in one household, each never heard from again.
void FloodWithHandshakes(int serverPort, int count) {
    for (int sent = 0; sent < count; ++sent) {
        SendFrom("127.0.0.2", 20'000 + sent, serverPort,
                 {{3, static_cast<uint8_t>(sent), static_cast<uint8_t>(sent >> 8), 0, 0}});
    }
}

// The transport keeps real time, so the whole town does too while this player is in it.
Player JoinThrough(Town& town, const UdpRelay& relay, const std::string& name) {
    const Player player = town.Launch(name, {"--connect", relay.Address("nerivo")});
    player.Do("real-time");
    player.Do("join {}", Quoted(name));
    return player;
}

TEST(BadLine, APlayerJoinsThoughHisHandshakeIsLostAndPlaysOnThroughABlackoutAndForgedGarbage) {
    Town town("nerivo");
    const Player server = town.Server();
    UdpRelay relay(town.Port());
    relay.LoseFromClient(1);
    const Player ann = JoinThrough(town, relay, "Ann");
    EXPECT_EQ(relay.LostFromClient(), 1);

    relay.SetBlackout(true);
    ann.Say("Through the dark");
    ann.Wait(5);
    relay.SetBlackout(false);
    town.WaitUntil("the line to arrive", [&] { return server.HasLogged("Ann(0): Through the dark"); });

    relay.ForgeToServer({2}); // An acknowledgement without its sequence.
    ann.Wait(1);
    ann.Say("Still here");
    town.WaitUntil("the next line", [&] { return server.HasLogged("Ann(0): Still here"); });
    ann.Wait(1);
    ann.Photograph("bad_line_survived");
    EXPECT_EQ(ann.Ask("page"), "HUD");
    EXPECT_EQ(Console(town, "list"), "Connected players (1):\n- Ann(0)");
}

TEST(BadLine, AFloodOfHandshakesFromOneMachineLeavesRoomForPlayersAndTheLogNamesEveryone) {
    Town town("nerivo");
    const Player server = town.Server();
    FloodWithHandshakes(town.Port(), 4100);
    town.Wait(0.5);
    town.Join("Ann");
    EXPECT_THAT(Console(town, "status"), HasSubstr("Players       : 1 (+24 connecting)\n"));

    // Joins, sends the game what it cannot read and leaves, all before the server's next frame.
    SendFrom("127.0.0.3", 20'000, town.Port(), {{3, 1, 2, 3, 4}, {0, 255, 255, 255, 255, 255, 1}, {5}});
    town.WaitUntil("the stranger to be sent away", [&] { return server.HasLogged("it sent a malformed"); });
    EXPECT_TRUE(server.HasLogged("Disconnected client 25 (127.0.0.3:20000): it sent a malformed or oversized message"));
}

} // namespace
} // namespace pimlet::play
