/*
 * Checks that moving objects and animator parameters look right on other machines, and that the
 * relay sends each viewer the poses it is owed. The Poses tests that use peers run a whole server
 * with clients, while the timeline and relay tests call one class directly and hand it a clock of
 * their own. A relay's tick has a fixed order: Update for the objects, then BeginTick, then Fill
 * for each viewer, or Choose for a crowd followed by SendChosen. The messages are decoded again
 * with WireReader, which skips one leading byte, reads the stamp and then takes entries until the
 * end.
 */
#include <random>
#include <set>

#include "engine/animation/animator.h"
#include "engine/base/worker_pool.h"
#include "engine/net/net_fixture.h"
#include "engine/net/streaming/pose_relay.h"
#include "engine/net/streaming/pose_timeline.h"

namespace pimlet {
namespace {

constexpr float SPEED = 5;

struct Poses : testing::Test, NetFixture {
    // Walks the object along x, and gives the watched copy's speed in every frame.
    std::vector<float> Walk(SceneObject& walker, const SceneObject& copy, double seconds) {
        std::vector<float> speeds;
        for (; seconds > 0; seconds -= TestEngine::FRAME) {
            // Read before the step, so each entry is the distance the copy covered in this one
            // frame, turned into a speed below.
            const float before = copy.Position().x;
            walker.SetPosition(walker.Position() + RIGHT * (SPEED * float{TestEngine::FRAME}));
            engine.Step();
            speeds.push_back((copy.Position().x - before) / float{TestEngine::FRAME});
        }
        return speeds;
    }
};

TEST_F(Poses, AWalkLooksEvenOverABadLine) {
    Listen();
    const LinkConditions link{.delay = 0.075, .jitter = 0.025, .loss = 0.05};
    const Peer ann = Join(0, link), bob = Join(0, link);
    // Ann owns the walker, so its movement starts at her client and crosses two bad links, hers
    // and bob's, before his copy moves.
    Spawn(&ann);
    engine.Advance(3);
    SceneObject &walker = ann.Find(2)->Object(), &copy = bob.Find(2)->Object();
    // Two seconds of walking that are not judged, so that the copy's start from rest does not
    // count as uneven.
    Walk(walker, copy, 2);
    const std::vector<float> speeds = Walk(walker, copy, 5);
    // A frame is uneven when its speed lies outside 2.5 to 7.5. A copy that stands still for a
    // frame (0) counts, and so does one that covers two frames' way at once (10).
    const auto uneven = std::ranges::count_if(speeds, [](float speed) { return std::abs(speed - SPEED) > SPEED / 2; });
    EXPECT_LT(uneven, 10) << "of " << speeds.size() << " frames";
    // The copy may trail by 2.5 at most, which is half a second of walking.
    EXPECT_LT(walker.Position().x - copy.Position().x, SPEED * 0.5);
}

TEST_F(Poses, APoseASecondStillGlides) {
    PoseTimeline timeline;
    timeline.Reset(0, {});
    float shown = 0;
    for (int frame = 1; frame < 600; ++frame) {
        const double now = frame / 60.0;
        // One pose a second, stamped 0.05 s before it is added: frame 60 brings x = 5 stamped
        // 0.95, frame 120 brings x = 10 stamped 1.95. Equal steps in time and place make the true
        // speed 5 throughout.
        if (frame % 60 == 0) timeline.Add(now - 0.05, {.position = RIGHT * (SPEED * frame / 60)}, false, now);
        const auto moment = timeline.Advance(now, 1 / 60.0);
        // The exchange stores the new place in shown and hands back the last one, so the
        // difference below is one frame's movement.
        const float before = std::exchange(shown, Lerp(moment.from.position.x, moment.to.position.x, moment.fraction));
        // Before second 3 the timeline has been given two poses, too few to hold it to an even
        // glide.
        if (now < 3) continue;
        ASSERT_NEAR((shown - before) * 60, SPEED, 0.5) << now;
    }
}

TEST_F(Poses, ATeleportJumpsAndAPoseThatIsNotFiniteStaysHome) {
    Listen();
    const Peer ann = Join();
    Probe& bot = Spawn();
    Settle();
    const SceneObject& copy = ann.Find(2)->Object();
    bot.Object().SetPosition({NAN, 0, 0});
    Settle();
    // NaN equals nothing, itself included, so this comparison would fail if the bad position had
    // reached the copy.
    EXPECT_EQ(copy.Position(), Vec3{});

    bot.Object().SetPose({100, 0, 0}, FromEuler(30, 40, 50));
    // Stops at the first frame in which the copy has left the origin. That frame must show exactly
    // 100, since a copy that glided there would be caught at some value in between.
    ASSERT_TRUE(RunUntil([&] { return copy.Position().x != 0; }, 0.3));
    EXPECT_EQ(copy.Position().x, 100);
    EXPECT_LT(AngleBetween(copy.Rotation(), FromEuler(30, 40, 50)), 0.5);
}

TEST_F(Poses, AnAnimatorsParametersFollowItsOwner) {
    ObjectTemplate::Define(Node::Parse(R"(
name: Dancer
components:
  Probe: {}
  NetTransform: {}
  NetAnimator: {}
  Animator: {controller: {parameters: {Forward: 0, Dance: false, Wave: trigger}, clips: {Still: {}}}})"));
    Listen();
    const Peer ann = Join(), bob = Join();
    Spawn(&ann, {}, "Dancer");
    Settle();
    // One object seen on two clients: own is the owner's copy, where the parameters are set, and
    // copy is bob's, where they must turn up.
    Animator &own = *ann.Find(2)->Object().Get<Animator>(), &copy = *bob.Find(2)->Object().Get<Animator>();
    int waves = 0;
    // Connected before the trigger is set, and counted rather than noted as a flag, so that a
    // trigger delivered twice would show.
    copy.TriggerSet.Connect(nullptr, [&](AnimatorParameterId) { ++waves; });
    own.SetFloat("Forward", 0.67f);
    own.SetBool("Dance", true);
    own.SetTrigger("Wave");
    engine.Advance(1);
    EXPECT_NEAR(copy.GetFloat("Forward"), 0.67, 0.02);
    EXPECT_TRUE(copy.GetBool("Dance"));
    EXPECT_EQ(waves, 1);
    // Somebody who joins after the change must be given the present value. There is no Settle in
    // between, so the object and its parameters have to be there as soon as Join returns.
    EXPECT_TRUE(Join().Find(2)->Object().Get<Animator>()->GetBool("Dance"));
}

TEST(PoseRelay, NeighboursComeEveryTickTheRestEverySecondAndTheStillNever) {
    constexpr uint32_t COUNT = 1000, RATE = 30;
    PoseRelay relay;
    // The objects stand in a row, 0.1 apart, and the viewer's eye is the first of them. Order by
    // id is therefore order by distance, and its nearest are ids 1 to NEAREST_COUNT.
    for (uint32_t id = 0; id < COUNT; ++id) relay.Add({id, 0, {.position = RIGHT * (0.1f * id)}}, id, false);
    PoseViewer viewer{.clientId = 0, .eye = 0};

    std::vector<int> received(COUNT);
    size_t bytes = 0, rests = 0;
    int tick = 0;
    // Starts received and bytes afresh for each second, but tick and rests run on: the clock never
    // jumps back, and rests is a total over the seconds so far.
    const auto runOneSecond = [&](bool moving) {
        std::ranges::fill(received, 0);
        bytes = 0;
        for (const int end = tick + RATE; tick < end; ++tick) {
            const double now = double{1} * tick / RATE;
            for (uint32_t id = 0; moving && id < COUNT; ++id) {
                // The whole row moves along z together, so the distances within a tick stay the
                // same. At tick 0 z is already 1 instead of 0, so each object counts as moving
                // from the first tick.
                relay.Update(id, {.position = {0.1f * id, 0, 1 + 0.1f * tick}}, ToStamp(now), now);
            }
            relay.BeginTick(now, RATE, [&](ByteSpan) { ++rests; });
            relay.Fill(viewer, 1197, [&](ByteSpan message) {
                EXPECT_LE(message.size(), 1197u);
                bytes += message.size();
                WireReader wire(message.subspan(1));
                for (const PoseStamp stamp = ReadMessageStamp(wire); !wire.AtEnd();) {
                    ++received[PoseEntry::Read(wire, stamp).objectId];
                }
            });
        }
    };

    runOneSecond(true);
    EXPECT_EQ(received[0], 0) << "its own";
    // The near ones are due in each of the 30 ticks, the others once within the second.
    for (uint32_t id = 1; id < COUNT; ++id) ASSERT_GE(received[id], id <= PoseRelay::NEAREST_COUNT ? RATE : 1) << id;
    // What one viewer may cost in a second with 999 others moving, message headers included.
    EXPECT_LT(bytes, 33'000u);

    runOneSecond(false);
    // Each object reports its rest once, through BeginTick's callback and not through Fill, so
    // 1000 objects make 1000 calls.
    EXPECT_EQ(rests, COUNT);
    runOneSecond(false);
    // A second after the rests have gone out, objects that stand still must cost nothing at all.
    EXPECT_EQ(bytes, 0u);
}

// Whatever the size of a message, each holds the tick's header and then the newest encoding of each pose, byte for
// byte, no pose twice in a tick and none left out of what the tick owes: one message after another reuses the same
// room, so a stale or cut byte would show here.
TEST(PoseRelay, EveryMessageCarriesTheNewestPosesWholeWhateverItsSize) {
    constexpr uint32_t COUNT = 300, RATE = 30;
    // The limit of 1 is smaller than the header alone, so there each message has to go over it and
    // carry a single pose.
    for (const size_t largest : {size_t{1197}, size_t{100}, size_t{1}}) {
        SCOPED_TRACE(largest);
        PoseRelay relay;
        for (uint32_t id = 0; id < COUNT; ++id) relay.Add({id, 0, {}}, int(id), false);
        PoseViewer viewer{.clientId = 0, .eye = 0};
        std::vector<int> received(COUNT);
        for (uint32_t tick = 0; tick < RATE; ++tick) {
            const double now = double(tick) / RATE;
            for (uint32_t id = 0; id < COUNT; ++id) {
                // Poses of different lengths, so that entries shift within the messages from tick to tick.
                const Vec3 place{0.37f * float(id * (tick + 1) % 500), 0, 0.1f * float(tick)};
                // A third of the objects carry the flag, and a different third each tick: object 1
                // has it in ticks 2, 5, 8 and so on.
                relay.Update(id, {.position = place, .teleportFlag = (id + tick) % 3 == 0}, ToStamp(now), now);
            }
            relay.BeginTick(now, RATE, [](ByteSpan) {});
            std::set<uint32_t> thisTick;
            relay.Fill(viewer, largest, [&](ByteSpan message) {
                WireReader wire(message.subspan(1));
                const PoseStamp stamp = ReadMessageStamp(wire);
                EXPECT_EQ(stamp, ToStamp(now));
                // Builds the message again beside the one received: the same header, then for each
                // id read the relay's newest entry in the same order. The two must match byte for
                // byte at the end.
                WireWriter expected = StartPoseMessage(stamp);
                size_t entries = 0;
                while (!wire.AtEnd()) {
                    const uint32_t id = PoseEntry::Read(wire, stamp).objectId;
                    // Has to come before id is used as an index. A failure leaves this callback
                    // only, not the test.
                    ASSERT_TRUE(wire.Ok() && id < COUNT);
                    EXPECT_TRUE(thisTick.insert(id).second) << "twice in a tick: " << id;
                    relay.Newest(id).Write(expected);
                    ++received[id];
                    ++entries;
                }
                EXPECT_GE(entries, 1u);
                EXPECT_TRUE(message.size() <= largest || entries == 1) << message.size();
                EXPECT_TRUE(std::ranges::equal(message, expected.Bytes()));
            });
            // Besides the nearest, a thirtieth of the crowd is due in each tick, here 300 / 30 =
            // 10, so that nobody waits longer than a second.
            EXPECT_GE(thisTick.size(), PoseRelay::NEAREST_COUNT + COUNT / RATE);
        }
        EXPECT_EQ(received[0], 0) << "its own";
        for (uint32_t id = 1; id < COUNT; ++id) EXPECT_GE(received[id], 1) << id;
    }
}

// A square full of people who walk about, a few far away, and viewers among them: each viewer's forty nearest reach it
// every tick, however the crowd has moved since the last look.
TEST(PoseRelay, TheNearestAreFoundWhereverTheCrowdWalks) {
    constexpr uint32_t COUNT = 2000, RATE = 30, TICKS = 45;
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 random(27);
    std::uniform_real_distribution<float> across(-100, 100), step(-3, 3);
    std::vector<Vec3> places(COUNT);
    for (Vec3& place : places) place = {across(random), 0, across(random)};
    // Ids 0 to 4 stand thousands away from the square. Viewer 0 is one of them, so its search has
    // to go past four neighbours and across a wide empty space to fill its count.
    for (uint32_t far = 0; far < 5; ++far) places[far] = {3000 + 500 * float(far), 0, -2000};

    PoseRelay relay;
    for (uint32_t id = 0; id < COUNT; ++id) relay.Add({id, 0, {.position = places[id]}}, int(id), false);
    std::vector<PoseViewer> viewers;
    for (uint32_t eye : {0u, 7u, 100u, 1999u}) viewers.push_back({.clientId = int(eye), .eye = eye});

    for (uint32_t tick = 0; tick < TICKS; ++tick) {
        const double now = double(tick) / RATE;
        for (uint32_t id = 0; id < COUNT; ++id) {
            // A third of the people take a full step of up to 3 along each axis and the rest a
            // tenth of it, and the thirds change places from tick to tick.
            places[id] += Vec3(step(random), 0, step(random)) * (id % 3 == tick % 3 ? 1.0f : 0.1f);
            relay.Update(id, {.position = places[id]}, ToStamp(now), now);
        }
        relay.BeginTick(now, RATE, [](ByteSpan) {});
        for (PoseViewer& viewer : viewers) {
            std::set<uint32_t> received;
            relay.Fill(viewer, 1197, [&](ByteSpan message) {
                WireReader wire(message.subspan(1));
                for (const PoseStamp stamp = ReadMessageStamp(wire); !wire.AtEnd();) {
                    received.insert(PoseEntry::Read(wire, stamp).objectId);
                }
            });
            // Who was nearest when the viewer last looked for them.
            if ((tick + 1 + uint32_t(viewer.clientId)) % 15 != 0 && tick != 0) continue;
            // Checked at tick 0 and then every 15th tick, shifted by client id: viewer 0 at ticks
            // 14, 29 and 44, viewer 7 at 7, 22 and 37. In between people have moved since the
            // choice, so the order of this moment need not match it.
            std::vector<std::pair<float, uint32_t>> byDistance;
            for (uint32_t id = 0; id < COUNT; ++id) {
                if (id != *viewer.eye) byDistance.emplace_back(DistanceSq(places[id], places[*viewer.eye]), id);
            }
            std::ranges::sort(byDistance);
            for (size_t rank = 0; rank < PoseRelay::NEAREST_COUNT - 1; ++rank) {
                // Asks for membership and not for an equal set, because poses from the rest of the
                // crowd arrive in the same tick.
                ASSERT_TRUE(received.contains(byDistance[rank].second))
                    << "viewer " << *viewer.eye << ", tick " << tick << ", rank " << rank;
            }
        }
    }
}

// A crowd's poses chosen ahead on several threads reach each viewer byte for byte as they would one viewer at a time,
// in the same messages, whatever the order in which the viewers are then served: across message limits and crowd
// sizes, while people walk, stop, leave and arrive.
TEST(PoseRelay, ACrowdChosenAheadOnThreadsGetsTheSameMessagesAsOneViewerAtATime) {
    // Each way of serving gets a relay and viewers of its own, fed with the same input, so neither
    // can disturb the other's state.
    struct Side {
        PoseRelay relay;
        std::vector<PoseViewer> viewers;
        // For each viewer, each message of the tick.
        std::vector<std::vector<std::vector<uint8_t>>> received;
        std::vector<std::vector<uint8_t>> rests;
    };
    using Case = std::pair<uint32_t, size_t>;
    constexpr uint32_t RATE = 30, TICKS = 50;
    WorkerPool pool(3, "test poses");
    for (const auto& [count, largest] :
         {Case{1, 1197}, Case{9, 1}, Case{70, 100}, Case{300, 1197}, Case{300, 1}, Case{2000, 1197}}) {
        SCOPED_TRACE(testing::Message() << count << " viewers, messages of " << largest);
        std::mt19937 random(count);
        std::uniform_real_distribution<float> across(-60, 60), step(-2, 2);
        std::vector<Vec3> places(count + 2);
        for (Vec3& place : places) place = {across(random), 0, across(random)};

        Side serial, ahead;
        for (Side* side : {&serial, &ahead}) {
            // The last two are the scene's, which everybody gets every tick.
            for (uint32_t id = 0; id < count + 2; ++id) {
                // The people each belong to the client with their own number; the two scene
                // objects belong to nobody.
                side->relay.Add({id, 0, {.position = places[id]}}, id < count ? int(id) : NO_CLIENT, id >= count);
            }
            for (uint32_t id = 0; id < count; ++id) {
                // Ids 4, 9, 14 and so on watch without an eye, so the choice is also compared for
                // viewers that have no place in the scene.
                side->viewers.push_back({.clientId = int(id), .eye = id % 5 == 4 ? std::nullopt : std::optional(id)});
            }
            side->received.resize(count);
        }

        size_t messages = 0;
        for (uint32_t tick = 0; tick < TICKS; ++tick) {
            const double now = double(tick) / RATE;
            for (uint32_t id = 0; id < count + 2; ++id) {
                // A third stop for a while, so that they come to rest, and all stop near the end.
                const bool still = (id % 3 == 0 && tick > 5 && tick < 30) || tick > TICKS - 20;
                // Moved once per tick, before either side is updated, so that both relays see the
                // same places.
                if (!still) places[id] += Vec3(step(random), 0, step(random));
            }
            // With a single person, slot 1 would be one of the scene's objects, so that case goes
            // without the exchange.
            const bool swap = tick == 20 && count > 1;
            for (Side* side : {&serial, &ahead}) {
                for (uint32_t id = 0; id < count + 2; ++id) {
                    side->relay.Update(id, {.position = places[id]}, ToStamp(now), now);
                }
                if (swap) {
                    // Somebody leaves and somebody else takes the slot.
                    side->relay.Remove(1);
                    // The newcomer's object id is count + 7, which no other object has, while
                    // Update goes on addressing it by its slot, 1.
                    side->relay.Add({count + 7, ToStamp(now), {.position = places[0]}}, 1, false);
                }
                side->rests.clear();
                side->relay.BeginTick(now, RATE,
                                      [&](ByteSpan rest) { side->rests.emplace_back(rest.begin(), rest.end()); });
                for (auto& messages : side->received) messages.clear();
            }

            for (uint32_t at = 0; at < count; ++at) {
                serial.relay.Fill(serial.viewers[at], largest, [&](ByteSpan message) {
                    // The bytes are copied, because the span shows the relay's own room, which the
                    // next message overwrites.
                    serial.received[at].emplace_back(message.begin(), message.end());
                });
            }
            std::vector<PoseViewer*> chosen;
            for (PoseViewer& viewer : ahead.viewers) chosen.push_back(&viewer);
            // Comes after BeginTick and before the first SendChosen, and takes all viewers at once
            // so that the pool can share them out.
            ahead.relay.Choose(chosen, largest, pool);
            // Served back to front on odd ticks, as a server's clients need not be in the order they were chosen.
            for (uint32_t served = 0; served < count; ++served) {
                const uint32_t at = tick % 2 == 0 ? served : count - 1 - served;
                ASSERT_TRUE(ahead.relay.SendChosen(ahead.viewers[at], [&](ByteSpan message) {
                    ahead.received[at].emplace_back(message.begin(), message.end());
                }));
                // What was chosen is handed out once; asking again in the same tick gives false.
                EXPECT_FALSE(ahead.relay.SendChosen(ahead.viewers[at], [](ByteSpan) {})) << "twice";
            }

            ASSERT_EQ(ahead.rests, serial.rests) << "tick " << tick;
            for (uint32_t at = 0; at < count; ++at) {
                // Compares the number of messages, where each one ends, and their bytes.
                ASSERT_EQ(ahead.received[at], serial.received[at]) << "viewer " << at << ", tick " << tick;
                messages += serial.received[at].size();
            }
        }
        // Two sides that sent nothing would be equal too, so this makes sure there was something
        // to compare: on average 20 messages or more per viewer.
        EXPECT_GE(messages, size_t{count} * 20);
        // By the end everybody has come to rest, and nobody is sent anything.
        EXPECT_TRUE(std::ranges::all_of(serial.received, [](const auto& tick) { return tick.empty(); }));
    }
}

} // namespace
} // namespace pimlet
