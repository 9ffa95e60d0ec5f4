/*
 * Checks what clients get to see of a server's objects: spawns, owners, synced values and calls,
 * then despawning, reuse from the pool, and a host that is both sides at once. A test changes
 * something on the server's Probe or on a client's copy, lets the engine run with Settle, and
 * compares the notes and steps written down on the other side. Object ids are predictable: the
 * board is 1 and the first spawn 2, hence the many Find(2). Client ids follow the order of joining
 * from 0, so in these tests ann is 0 and bob is 1.
 */
#include "engine/net/net_fixture.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Replication : testing::Test, NetFixture {};

TEST_F(Replication, ASpawnArrivesWithItsOwnerAndValuesBeforeItsCalls) {
    Listen();
    const Peer ann = Join(), bob = Join();
    EXPECT_EQ(server.board->ObjectId(), 1u);

    // Taken from the pool by hand instead of through the fixture's Spawn, because the score must
    // be set before the object is spawned.
    SceneObject& object = *server->Server().TakeFromPool("Walker", {1, 2, 3});
    object.Get<Probe>()->score = 5;
    server->Server().Spawn(object, &ConnectionOf(ann));
    Settle();

    // The value is already there in the first start callback, yet its change is announced only
    // after both of them.
    EXPECT_THAT(ann.Find(2)->steps, ElementsAre("start, score 5", "start owner", "client score -1>5 title ''"));
    EXPECT_THAT(ann.Find(2)->notes, ElementsAre("yours"));
    EXPECT_EQ(bob.Find(2)->steps[1], "start client");
    EXPECT_EQ(bob.Find(2)->OwnerId(), ann.Id());
    EXPECT_EQ(bob.Find(2)->Object().Position(), Vec3(1, 2, 3));
    EXPECT_THAT(bob.Find(2)->notes, IsEmpty());
}

TEST_F(Replication, CallsReachExactlyWhomTheyName) {
    Listen();
    const Peer ann = Join(), bob = Join();
    Probe& walker = Spawn(&ann);
    walker.RpcClient_Tell("everyone");
    walker.RpcClient_TellOthers("others");
    walker.RpcClient_TellAll("server too");
    walker.RpcClient_Whisper(ConnectionOf(bob), "bob");
    // A reference cannot cross as an address: it must arrive as each client's own copy of the
    // walker, which is checked on bob's board below.
    server.board->RpcClient_Point(&walker);
    Settle();
    bob.Find(2)->RpcServer_Say("hello");
    ann.Find(2)->RpcServer_SetScore(3);
    // Bob does not own the walker, so the server drops this and logs the one warning expected at
    // the end; the score stays at ann's 3.
    bob.Find(2)->RpcServer_SetScore(99);
    Settle();

    EXPECT_THAT(ann.Find(2)->notes, ElementsAre("yours", "everyone", "server too"));
    EXPECT_THAT(bob.Find(2)->notes, ElementsAre("everyone", "others", "server too", "bob"));
    EXPECT_THAT(walker.notes, ElementsAre("server too", "1: hello"));
    EXPECT_EQ(bob.board->pointedAt.Get(), bob.Find(2));
    EXPECT_EQ(bob.Find(2)->score.Get(), 3);
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("does not own")));
}

TEST_F(Replication, ATicksChangesAreAppliedBeforeAnyCallback) {
    Listen();
    const Peer ann = Join();
    ann.board->steps.clear();
    server.board->score = 1;
    // Two writes in one tick reach the client as one change, from -1 to 2, and the 1 in between is
    // never seen there.
    server.board->score = 2;
    server.board->title = "set later";
    Settle();
    EXPECT_THAT(ann.board->steps, ElementsAre("client score -1>2 title 'set later'"));

    ann.board->score = 9;
    EXPECT_EQ(ann.board->score.Get(), 2) << "only the server writes";
}

TEST_F(Replication, ASendIntervalHoldsBackAllButTheFirstChange) {
    Listen();
    const Peer ann = Join();
    server.board->score.SetSendInterval(1);
    server.board->score = 1;
    Settle();
    // The first change went out at once and began the interval of 1 s. At 0.2 + 0.6 = 0.8 s the
    // second is still held back, and at 1.2 s it has arrived.
    server.board->score = 2;
    engine.Advance(0.6);
    EXPECT_EQ(ann.board->score.Get(), 1);
    engine.Advance(0.4);
    EXPECT_EQ(ann.board->score.Get(), 2);
}

TEST_F(Replication, AClientThatJoinsDuringEditsGetsEachOnce) {
    Listen();
    // Connect and not Join, so the edits begin while ann is still on her way in. Some may be part
    // of the list she is first given and the others follow as changes; one counted both ways would
    // stand in her list twice.
    const Peer ann = Connect();
    for (int i = 0; i < 30; ++i) {
        server.board->numbers.Add(i);
        engine.Step();
    }
    Settle();
    EXPECT_EQ(ann.board->numbers.Items(), server.board->numbers.Items());
}

TEST_F(Replication, ALeaversObjectsGoAndAreReusedClean) {
    Listen();
    const Peer ann = Join(), bob = Join();
    Probe& first = Spawn(&ann);
    first.score = 8;
    first.numbers.Add(1);
    first.names.Set(1, "one");
    first.RpcClient_Post("kept");
    Settle();
    // Kept as a reference, since bob's Find no longer leads to the copy once it is despawned.
    const Ref<Probe> copy = bob.Find(2);
    ann->StopClient();
    Settle();
    EXPECT_FALSE(first.IsSpawned() || copy->IsSpawned() || copy->Object().IsActive());
    copy->notes.clear();

    Probe& second = Spawn();
    Settle();
    // The pool hands out the same object on both sides, but under a new id, 3. Owner, score, list
    // and dictionary must all be back at their starting values.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(bob.Find(3), copy.Get());
    for (const Probe* probe : {&second, copy.Get()}) {
        EXPECT_FALSE(probe->HasOwner());
        EXPECT_EQ(probe->score.Get(), -1);
        EXPECT_THAT(probe->numbers.Items(), ElementsAre(7));
        EXPECT_EQ(probe->names.Count(), 0);
    }
    // The call kept for late joiners belonged to the former spawn and must not be played to
    // somebody who joins after it.
    EXPECT_THAT(Join().Find(3)->notes, IsEmpty());
}

TEST_F(Replication, AnObjectDestroyedOnTheServerIsDespawned) {
    Listen();
    const Peer ann = Join();
    Probe& walker = Spawn(&ann);
    Settle();
    // Destroyed directly, without a despawn through the server, which has to notice and also take
    // it off its owner's list.
    walker.Object().Destroy();
    Settle();
    EXPECT_EQ(ann.Find(2), nullptr);
    EXPECT_THAT(ConnectionOf(ann).OwnedObjects(), IsEmpty());
}

TEST_F(Replication, AHostSharesOneObjectAndCanStartAgain) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(server->StartHost());
        ASSERT_TRUE(RunUntil([&] { return server.board->IsHost(); }));
        EXPECT_TRUE(ConnectionOf(server).IsLocalClient());
        Probe& walker = Spawn(&server);
        // The same id in both rounds, so numbering must begin again when the server does.
        EXPECT_EQ(walker.ObjectId(), 2u);
        walker.RpcClient_TellAll("once");
        Settle();
        walker.RpcServer_SetScore(4);
        walker.numbers.Add(1);
        Settle();
        EXPECT_THAT(walker.numbers.Items(), ElementsAre(7, 1));
        // A host is server and client in one, yet hears the call once. It runs at once on the
        // server's side, ahead of the owner's whisper, which was sent earlier but comes by way of
        // the connection.
        EXPECT_THAT(walker.notes, ElementsAre("once", "yours"));

        server->StopServer();
        // One object goes through both sides' callbacks: the server's start comes before the
        // client's, a new score is announced once for each side, and stopping runs in the reverse
        // order.
        EXPECT_THAT(walker.steps, ElementsAre("start, score -1", "start server", "start owner",
                                              "client score -1>-1 title ''", "server score -1>4 title ''",
                                              "client score -1>4 title ''", "stop client", "stop server", "stop"));
        EXPECT_FALSE(server->IsClientStarted() || server.board->IsSpawned());
    }
}

TEST_F(Replication, AHostThatKickedItselfCanPlayAgain) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(server->StartHost());
        ASSERT_TRUE(RunUntil([&] { return server.board->IsHost(); }));
        // The host's own client is thrown out and no StopServer follows, so the second StartHost
        // comes after nothing but the client's end.
        ConnectionOf(server).Disconnect();
        ASSERT_TRUE(RunUntil([&] { return !server->IsClientStarted(); }));
    }
}

TEST_F(Replication, AHandlerMayStopEitherSide) {
    Listen();
    const Peer ann = Join(), bob = Join();
    // Stops the client from inside a callback, while the changes of that tick are still being
    // worked through.
    ann.board->score.Changed.Connect(nullptr, [&](auto&&...) { ann->StopClient(); });
    server.board->score = 1;
    server.board->title = "never heard of";
    Settle();
    EXPECT_FALSE(ann->IsClientStarted());

    Probe& walker = Spawn(&bob);
    Settle();
    walker.score.Changed.Connect(nullptr, [&](auto&&...) { server->StopServer(); });
    bob.Find(2)->RpcServer_SetScore(1);
    // Sent right behind the score whose handler stops the server. It must not be carried out any
    // more, so the board's notes stay empty.
    bob.board->RpcServer_Say("too late");
    Settle();
    EXPECT_FALSE(bob->IsClientStarted());
    EXPECT_THAT(server.board->notes, IsEmpty());
}

} // namespace
} // namespace pimlet
