/*
 * Runs a server and its clients in one process and checks what reaches whom when links are poor,
 * peers misbehave or somebody leaves. A test listens, joins peers, calls through their boards and
 * steps the shared engine, which is what moves messages along; the notes and values on the other
 * side then tell what arrived. One group repeats its tests over three transports, with and without
 * a bad link, and the other sets up its own server in each test.
 */
#include <arpa/inet.h>
#include <unistd.h>

#include "engine/base/random.h"
#include "engine/net/authenticator.h"
#include "engine/net/net_fixture.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Word {
    static constexpr uint8_t BROADCAST_ID = 1;
    std::string text;
    void Serialize(auto& wire) { wire(text); }
};

// Gives no verdict when a guest connects, so a guest stays unadmitted until the test itself calls
// OnAuthenticationResult.
struct Doorman : Authenticator {
    void OnRemoteConnection(Connection&) override {}
};

struct Line {
    const char* name;
    const char* scheme;
    std::optional<LinkConditions> link;
};

// In seconds, and each way: a round trip takes about 2 x 150 ms plus jitter, hence the 330 ms,
// give or take 110, expected below.
constexpr LinkConditions BAD_LINK{.delay = 0.15, .jitter = 0.05, .loss = 0.1};

// Listens on the one transport under test, so its index is always 0. Join hides the fixture's own
// in order to put the case's link conditions on each peer.
struct EveryTransport : testing::TestWithParam<Line>, NetFixture {
    EveryTransport() { Listen({GetParam().scheme}); }
    Peer Join() { return NetFixture::Join(0, GetParam().link); }
};

TEST_P(EveryTransport, ALateJoinerEndsWithTheSameStateAsAnEarlyOne) {
    const Peer early = Join(), mover = Join();
    Probe& walker = Spawn(&mover);
    // The mover acts through its own copy of the walker, so that copy has to be there before play
    // dereferences it.
    ASSERT_TRUE(RunUntil([&] { return mover.Find(2) != nullptr; }));
    Probe& board = *server.board;
    board.timer.Start(60);

    // Mixes adding, overwriting and removing, so that a joiner who replayed changes on top of a
    // snapshot that already had them would differ. Over both calls 91 numbers go in and the front
    // one is taken out 31 times.
    const auto play = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            board.numbers.Add(i);
            if (i % 3 == 0) board.numbers.RemoveAt(0);
            board.names.Set(i % 7, std::to_string(i));
            if (i % 5 == 0) board.names.Remove(i % 4);
            board.RpcClient_Post(std::to_string(i));
            mover.Find(2)->RpcServer_SetScore(i);
            mover.Find(2)->Object().SetPose({0.0625f * i, 0, 1}, FromYaw(i));
            engine.Step();
        }
    };
    play(0, 45);
    const Peer late = Join();
    play(45, 91);
    engine.Advance(4);

    EXPECT_EQ(early.board->notes.size(), 91u);
    // The last post before joining, number 44 of the first round, is kept for late joiners; the 44
    // before it are not.
    EXPECT_EQ(late.board->notes.front(), "44");
    // 90 x 0.0625 = 5.625 has an exact binary form, so positions can be compared without a
    // tolerance.
    EXPECT_EQ(walker.Object().Position(), Vec3(5.625f, 0, 1));
    for (const Peer& peer : {early, late}) {
        EXPECT_EQ(peer.board->numbers.Items(), board.numbers.Items());
        EXPECT_TRUE(std::ranges::equal(peer.board->names, board.names));
        EXPECT_EQ(peer.board->notes.back(), "90");
        EXPECT_NEAR(peer.board->timer.Remaining(), board.timer.Remaining(), 0.6);
        EXPECT_EQ(peer.Find(2)->score.Get(), 90);
        EXPECT_EQ(peer.Find(2)->Object().Position(), walker.Object().Position());
        EXPECT_NEAR(peer.Find(2)->Object().Yaw(), 90, 0.2);
        EXPECT_NEAR(peer->Time().NetworkTime(), server->Time().NetworkTime(), GetParam().link ? 0.2 : 0.02);
        EXPECT_NEAR(peer->Time().RoundTripTime(), GetParam().link ? 330 : 25, GetParam().link ? 110 : 25);
    }
}

TEST_P(EveryTransport, ALargeMessageArrivesWholeAndInItsPlace) {
    const Peer ann = Join();
    std::string large(2'600'000, ' ');
    // Random bytes show a piece lost, repeated or out of place, which a run of equal letters could
    // hide; the fixed seed makes a failure repeatable.
    Random random(1);
    for (char& letter : large) letter = static_cast<char>(random.Bits());
    server.board->RpcClient_Tell("before");
    server.board->RpcClient_Tell(large);
    server.board->RpcClient_Tell("after");
    ASSERT_TRUE(RunUntil([&] { return ann.board->notes.size() == 3; }, 60));
    // A plain truth value, because EXPECT_EQ would print megabytes on failure.
    EXPECT_TRUE(ann.board->notes == (std::vector<std::string>{"before", large, "after"}));
}

TEST_P(EveryTransport, AKickOrAStopDeliversWhatWasQueued) {
    const Peer ann = Join(), bob = Join();
    server.board->RpcClient_Whisper(ConnectionOf(ann), std::string(200'000, 'x'));
    server.board->RpcClient_Whisper(ConnectionOf(ann), "kicked");
    ConnectionOf(ann).Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !ann->IsClientStarted(); }, 5));
    EXPECT_EQ(ann.board->notes.size(), 2u);
    EXPECT_EQ(server->Server().ClientCount(), 1);

    server.board->RpcClient_Tell("closing");
    server->StopServer();
    ASSERT_TRUE(RunUntil([&] { return !bob->IsClientStarted(); }, 5));
    EXPECT_THAT(bob.board->notes, ElementsAre("closing"));
}

INSTANTIATE_TEST_SUITE_P(Net, EveryTransport,
                         testing::Values(Line{"InProcess", "local"}, Line{"Udp", "udp"}, Line{"WebSocket", "ws"},
                                         Line{"BadInProcess", "local", BAD_LINK}, Line{"BadUdp", "udp", BAD_LINK},
                                         Line{"BadWebSocket", "ws", BAD_LINK}),
                         [](const auto& info) { return info.param.name; });

struct Connections : testing::Test, NetFixture {};

TEST_F(Connections, OneServerListensOnSeveralTransports) {
    Listen({"udp", "ws", "local"});
    // The number is an index into the list given to Listen, so these peers use the WebSocket, the
    // in-process transport and UDP, in that order. The last is the one whose address is checked.
    const Peer peers[] = {Join(1), Join(2), Join(0)};
    for (const Peer& peer : peers) peer.board->RpcServer_Say("hi");
    Settle();
    EXPECT_THAT(server.board->notes, testing::UnorderedElementsAre("0: hi", "1: hi", "2: hi"));
    EXPECT_THAT(ConnectionOf(peers[2]).Address(), testing::StartsWith("127.0.0.1:"));

    for (size_t index : {0, 1}) {
        const Peer rival = AddPeer();
        rival->Settings().listen = {server->Settings().listen[index]};
        // The port that the server really has, put in place of the configured one, so that the
        // rival is sure to collide with it.
        rival->Settings().listen[0].port = server->Server().Port(index);
        EXPECT_FALSE(rival->StartServer());
        EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("already in use")));
    }
}

TEST_F(Connections, OnlyTheAuthenticatorsBroadcastPassesBeforeItsVerdict) {
    Doorman& doorman = server->Object().Add<Doorman>();
    NetServer& host = server->Server();
    host.SetAuthenticator(&doorman);
    int heardByTheGame = 0;
    host.RegisterBroadcast<Word>(&*server.board, [&](Connection&, const Word&) { ++heardByTheGame; });
    // Both words go out before the verdict. The first lacks Admit::Anyone and must be withheld
    // from the guest, so the rude client hears "verdict" and never "secret".
    const auto judge = [&](Connection& guest, const Word& word) {
        host.Broadcast(guest, Word{"secret"});
        host.Broadcast(guest, Word{"verdict"}, Admit::Anyone);
        doorman.OnAuthenticationResult(guest, word.text == "please");
    };
    host.RegisterBroadcast<Word>(&doorman, judge, Admit::Anyone);
    Listen();

    const Peer polite = Connect(), rude = Connect();
    Connect();
    std::vector<std::string> answers;
    rude->Client().RegisterBroadcast<Word>(&*rude.board, [&](const Word& word) { answers.push_back(word.text); });
    Settle();
    // Queued as raw bytes, so that it is the server that has to turn away a call from a guest not
    // yet admitted.
    rude->Client().Queue(Channel::Reliable,
                         StartMessage(MessageKind::Call)(1u, uint8_t{0}, uint8_t{0}, std::string("early")).Bytes());
    rude->Client().Broadcast(Word{"now"});
    polite->Client().Broadcast(Word{"please"});
    engine.Advance(1);

    EXPECT_TRUE(polite.board->IsClient());
    EXPECT_FALSE(rude->IsClientStarted());
    EXPECT_THAT(answers, ElementsAre("verdict"));
    // Nor does the game hear the polite guest's word, which came before its verdict.
    EXPECT_EQ(heardByTheGame, 0);
    EXPECT_THAT(server.board->notes, IsEmpty());
    engine.Advance(CONNECTION_TIMEOUT);
    EXPECT_EQ(host.ClientCount(), 1) << "the silent one is given up";
}

TEST_F(Connections, SilenceTimesOutButALeapOfTheClockDoesNot) {
    Listen({"udp"});
    const Peer ann = Join();
    // One huge step, as after a computer has slept. The long run of small steps after it would
    // bring out a timeout that was merely late.
    engine.Step(1, 30 * SECONDS_PER_DAY);
    engine.Advance(2 * CONNECTION_TIMEOUT, 0.1);
    ASSERT_TRUE(ann->IsClientStarted());
    EXPECT_NEAR(ann->Time().NetworkTime(), server->Time().NetworkTime(), 0.15);

    bool timedOut = false;
    ann->Client().OnTimeOut.Connect(nullptr, [&] { timedOut = true; });
    server->SetEnabled(false);
    // Two seconds short of the limit nothing may happen; the three seconds after that end one
    // second past it.
    engine.Advance(CONNECTION_TIMEOUT - 2, 0.1);
    EXPECT_FALSE(timedOut);
    engine.Advance(3, 0.1);
    EXPECT_TRUE(timedOut);
    EXPECT_FALSE(ann.board->IsSpawned());
}

TEST_F(Connections, AClientThatLeavesFirstSendsWhatItHoldsBackButWaitsOnlySoLong) {
    Listen({"udp"});
    const Peer ann = Join(), bob = Join();
    std::optional<std::string> held = "last word";
    // Handlers share one flag, so each adds its claim to what is there; plain assignment could
    // wipe out another handler's wish to wait.
    ann->HoldsLeave().Connect(ann.board.Get(), [&](bool& holds) { holds = holds || held.has_value(); });
    ann->LeaveServer();
    engine.Advance(0.5);
    ASSERT_TRUE(ann->IsClientStarted()) << "it waits for what it holds back";
    // The exchange empties held as the word is sent, so the next time the client asks, nothing
    // keeps it.
    ann.board->RpcServer_Say(*std::exchange(held, std::nullopt));
    ASSERT_TRUE(RunUntil([&] { return !ann->IsClientStarted(); }, 0.2)) << "and goes as soon as it has sent it";
    Settle();
    EXPECT_THAT(server.board->notes, ElementsAre(testing::EndsWith(": last word")));

    bob->HoldsLeave().Connect(bob.board.Get(), [](bool& holds) { holds = true; });
    bob->LeaveServer();
    // Half a second of patience is left when LeaveServer is called again, and the full second that
    // follows outlasts it. If the second call started the wait anew, bob would still be connected.
    engine.Advance(NetworkManager::LEAVE_PATIENCE - 0.5);
    EXPECT_TRUE(bob->IsClientStarted());
    bob->LeaveServer(); // as by quitting the game from the menu that Disconnect went back to
    engine.Advance(1);
    EXPECT_FALSE(bob->IsClientStarted()) << "but not for ever, nor longer when asked again";
}

// An offline game's server outlives its client by a frame, in which it reads the last that the client sent.
TEST_F(Connections, AHostThatLeavesStopsItsServerOnceItHasHeardTheLastOfItsClient) {
    ASSERT_TRUE(server->StartHost());
    ASSERT_TRUE(RunUntil([&] { return server.board->IsHost(); }));
    std::optional<std::string> held = "last word";
    server->HoldsLeave().Connect(server.board.Get(), [&](bool& holds) { holds = holds || held.has_value(); });
    server->LeaveServer();
    engine.Advance(0.5);
    ASSERT_TRUE(server->IsClientStarted() && server->IsServerStarted());
    server.board->RpcServer_Say(*std::exchange(held, std::nullopt));
    // Waits for the leaving to end and not for the client to stop, as the server runs on for a
    // frame after its client.
    ASSERT_TRUE(RunUntil([&] { return !server->IsLeaving(); }, 0.2));
    EXPECT_FALSE(server->IsServerStarted());
    EXPECT_THAT(server.board->notes, ElementsAre(testing::EndsWith(": last word")));
}

TEST_F(Connections, TicksFollowARateThatChanges) {
    Listen();
    int ticks = 0;
    server->Time().AfterTick.Connect(nullptr, [&] { ++ticks; });
    engine.Advance(2);
    // Reads the count and sets it back to zero, so that the second check counts the ticks at the
    // new rate alone: 2 s x 25 = 50.
    EXPECT_NEAR(std::exchange(ticks, 0), 60, 1);
    server->Time().SetTickRate(25);
    engine.Advance(2);
    EXPECT_NEAR(ticks, 50, 1);
}

TEST_F(Connections, ForgedAndRandomMessagesChangeNothing) {
    Listen();
    const Peer ann = Join(), mallory = Join();
    Probe& walker = Spawn(&ann);
    const auto forge = [&](uint32_t object, uint8_t component, uint8_t call, auto... arguments) {
        mallory->Client().Queue(Channel::Reliable,
                                StartMessage(MessageKind::Call)(object, component, call, arguments...).Bytes());
    };
    forge(2, 0, 1, 99);               // for the owner only
    forge(2, 0, 3, std::string("x")); // for clients only
    forge(2, 0, 0, 1'000'000);        // a text that is not there
    forge(2, 9, 0, std::string("x"));
    forge(2, 0, 99, std::string("x"));
    forge(77, 0, 0, std::string("x"));

    Random random(2);
    for (int i = 0; i < 1500; ++i) {
        WireWriter noise = StartMessage(static_cast<MessageKind>(random.Range(0, 11)));
        // Starts the noise with the walker's number, so that messages that begin with an object
        // have a real one to spoil.
        noise(2u);
        for (int left = random.Range(0, 24); left > 0; --left) noise(static_cast<uint8_t>(random.Range(1, 256)));
        mallory->Client().Queue(Channel::Reliable, noise.Bytes());
    }
    Settle();
    EXPECT_THAT(walker.notes, IsEmpty());
    EXPECT_EQ(walker.score.Get(), -1);
    EXPECT_EQ(walker.Object().Position(), Vec3{});
    // Nonsense is ignored rather than punished: the sender stays connected.
    EXPECT_TRUE(mallory->IsClientStarted());
}

TEST_F(Connections, WhatIsPassedOnToEverybodyHasALowerLimit) {
    Listen();
    const Peer rider = Join(), pest = Join();
    // Twenty seconds at 30 ticks a second. The rider makes 11 calls a tick and the pest 10, yet
    // the pest is the one dropped, because its calls are all waves, which go on to the other
    // players, while ten of the rider's end at the server.
    for (int tick = 0; tick < 600; ++tick) {
        rider.board->RpcServer_Wave();
        for (int i = 0; i < 10; ++i) rider.board->RpcServer_Say("for the server alone");
        // The pest is dropped somewhere along the way, and from then on it must make no more
        // calls.
        for (int i = 0; i < 10 && pest->IsClientStarted(); ++i) pest.board->RpcServer_Wave();
        engine.Advance(1.0 / 30);
    }

    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("floods the other players")));
    EXPECT_TRUE(rider->IsClientStarted());
    EXPECT_FALSE(pest->IsClientStarted());
}

TEST_F(Connections, APeerThatFloodsOrStopsReadingIsDroppedAlone) {
    Listen();
    const Peer ann = Join(), flooder = Join(), bloater = Join(), sleeper = Join();
    for (int i = 0; i < 5000; ++i) flooder.board->RpcServer_Say("spam");
    // The limit depends on the direction: a client may not send this much in one message, though a
    // server may send 2.6 million bytes, as tested above.
    bloater.board->RpcServer_Say(std::string(1'000'000, 'x'));
    // Stays connected but no longer reads, so the seven whispers pile up on the server's side.
    sleeper->SetEnabled(false);
    for (int i = 0; i < 7; ++i) server.board->RpcClient_Whisper(ConnectionOf(sleeper), std::string(1'000'000, 'x'));
    server.board->RpcClient_Tell("still here");
    engine.Advance(1);

    EXPECT_THAT(engine.TakeLog(LogLevel::Warning),
                testing::UnorderedElementsAre(HasSubstr("floods"), HasSubstr("oversized"), HasSubstr("keep up")));
    EXPECT_EQ(server->Server().ClientCount(), 1);
    EXPECT_THAT(ann.board->notes, ElementsAre("still here"));
}

TEST_F(Connections, AWebSocketThatFloodsWithPingsIsDroppedAlone) {
    Listen({"ws"});
    const Peer ann = Join();
    const int pest = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{AF_INET, htons(server->Server().Port(0)), {htonl(INADDR_LOOPBACK)}};
    // The kernel completes the connection from the listen queue, so this blocking call returns
    // although the server has not stepped yet.
    ASSERT_EQ(connect(pest, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The server may hang up in the middle of a send; without MSG_NOSIGNAL, the resulting SIGPIPE
    // would end the whole test program.
    const auto say = [pest](std::string_view bytes) { send(pest, bytes.data(), bytes.size(), MSG_NOSIGNAL); };
    say("GET / HTTP/1.1\r\nHost: town\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_TRUE(RunUntil([&] { return server->Server().Clients().size() == 2; }));

    std::string pings;
    // An empty ping of six bytes: two of header, then "mask" as the four-byte masking key that
    // WebSocket requires of clients.
    for (int i = 0; i < 1000; ++i) pings.append("\x89\x80mask");
    say(pings);
    EXPECT_TRUE(RunUntil([&] { return server->Server().Clients().size() == 1; }));
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("floods the WebSocket")));
    EXPECT_TRUE(ann->IsClientStarted());
    close(pest);
}

} // namespace
} // namespace pimlet
