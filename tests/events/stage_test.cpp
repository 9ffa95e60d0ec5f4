// The fixtures, the pyrotechnics, the swords and the show that runs them.

#include <gmock/gmock.h>

#include "app/installers.h"
#include "engine/render/mesh_renderer.h"
#include "events/concert/show/concert_light_show.h"
#include "events/concert/stage/concert_pyro.h"
#include "events/concert/swords/concert_quell_set.h"
#include "events/made_up_song.h"
#include "support/test_engine.h"
#include "ui/settings/comfort_settings.h"

namespace pimlet {
namespace {

using namespace testing;

class StageTest : public Test {
protected:
    // Does by hand what a show would otherwise do, initialising the fixture and switching it on,
    // so that a test can drive it alone with Tick.
    ConcertFixture& Fixture(std::string_view yaml) {
        ConcertFixture& fixture = *m_engine.Build(yaml).Get<ConcertFixture>();
        fixture.Init();
        fixture.SetOn(true);
        return fixture;
    }

    // 200 ticks of 0.02 seconds are 4 seconds, enough for the motors to come to rest.
    static void Settle(ConcertFixture& fixture, Vec3 direction) {
        fixture.AimDirection(direction);
        for (int frame = 0; frame < 200; ++frame) fixture.Tick(0.02f, 1);
    }

    // Hidden objects are not counted, which the sword tests rely on: a sword that has sunk drops
    // out of the number.
    static int CountShown(const SceneObject& root) {
        return static_cast<int>(root.GetAllInChildren<MeshRenderer>().size());
    }

    TestEngine m_engine{GameInstallers(), {}};
};

TEST_F(StageTest, AMovingHeadTakesTheShortWayAtItsMotorsSpeed) {
    ConcertFixture& head = Fixture(
        "[{use: MovingHead, components: {ConcertFixture: {tiltRange: 125}}, set: {Yoke: {turn: 170}, Lamp: {turn: [90, "
        "0, 0]}}}]");
    // From a yoke at 170, yaw -170 is reached at 190, a turn of 20 degrees instead of 340 the
    // other way.
    EXPECT_NEAR(head.ToPanTilt(FromYaw(-170) * FORWARD).pan, 190, 0.01);
    // The target lies behind the yoke but only 11.3 degrees off vertical (the arctangent of 1/5),
    // so tilting past the top saves half a turn of the pan.
    EXPECT_NEAR(head.ToPanTilt(Normalized(FromYaw(-10) * Vec3{0, 5, 1})).tilt, -11.3, 0.1) << "over the top";
    // Straight down would need 180 degrees, so the tilt stops at its range of 125.
    EXPECT_NEAR(head.ToPanTilt(-UP).tilt, 125, 0.01);

    const Vec3 start = head.BeamDirection();
    head.AimDirection(UP);
    for (int frame = 0; frame < 10; ++frame) head.Tick(0.02f, 1);
    // In 0.2 seconds a motor at 200 degrees a second covers at most 40. The beam must have moved,
    // but cannot have jumped to its target.
    EXPECT_THAT(AngleBetween(start, head.BeamDirection()), AllOf(Gt(10), Lt(0.2 * 200)));
    Settle(head, {1, 2, 3});
    EXPECT_LT(AngleBetween(head.BeamDirection(), Vec3{1, 2, 3}), 0.1);
}

TEST_F(StageTest, AFixedLightStaysWithinItsCone) {
    ConcertFixture& wash = Fixture("[{use: WashLight, turn: [0, 0, 90]}]");
    const Vec3 target = FromYaw(40) * wash.HomeDirection();
    Settle(wash, target);
    // The target is 40 degrees from home, so the light stops at 18, on the direct way there, and
    // the other 22 remain.
    EXPECT_NEAR(AngleBetween(wash.BeamDirection(), wash.HomeDirection()), 18, 0.2);
    EXPECT_NEAR(AngleBetween(wash.BeamDirection(), target), 22, 0.2);
}

TEST_F(StageTest, ASlowDriftReachesEveryPartOfABeam) {
    ConcertFixture& fixture = Fixture(R"(
- components: {ConcertFixture: {beam: Part1, beamRenderers: [Part1, Part2, Part3, Part4, Part5]}}
  children: [{name: Part#, use: StageBeam, row: {count: 5, step: [1, 0, 0]}}])");
    // Each call changes the red by only 0.001. If the fixture compared a colour with that of the
    // call before, instead of the last one written, every step could seem too small to pass on.
    for (int frame = 0; frame <= 500; ++frame) fixture.SetOutput({frame / 1000.0f, 0, 0, 1}, 0.5f, 1);
    for (const Renderer* part : fixture.Object().GetAllInChildren<Renderer>()) {
        EXPECT_NEAR(part->GetMaterial()->GetColor("_Color").r, 0.5, 0.003);
        EXPECT_FLOAT_EQ(part->GetMaterial()->GetFloat("_Brightness"),
                        Material::Named("stage_beam")->GetFloat("_Brightness") / 2);
    }
    // At this dimmer value the beam counts as off, and its renderer is disabled instead of drawing
    // something invisible.
    fixture.SetOutput(Color::White(), ConcertFixture::DIMMER_EPSILON, 1);
    EXPECT_FALSE(fixture.Object().GetInChildren<Renderer>()->IsEnabled());
}

TEST_F(StageTest, PyrotechnicsCoolDownAndReuseWhatTheyMade) {
    SceneObject& stage = m_engine.Build(R"(
- components: {ConcertPyro: {flamePrefab: FlameJet, flamePoints: [Jet], fireworkPrefabs: [Firework], fireworkPoints: [Mortar]}}
  children: [{name: Jet}, {name: Mortar}])");
    ConcertPyro& pyro = *stage.Get<ConcertPyro>();
    const auto burnsAfter = [&](double seconds) {
        m_engine.Advance(seconds);
        pyro.Flames(0.9f);
        return stage.GetInChildren<ParticleEmitter>()->IsEmitting();
    };
    EXPECT_TRUE(burnsAfter(0.1));
    // This call to Flames comes 2.3 seconds after the first and is refused. The next, at 2.5
    // seconds, lights the jet again, so the pause needed lies between the two.
    EXPECT_FALSE(burnsAfter(2.3));
    EXPECT_TRUE(burnsAfter(0.2));
    // Two bursts but one child: the second reused the emitter of the first.
    EXPECT_EQ(stage.FindChild("Jet")->ChildCount(), 1);

    const SceneObject& mortar = *stage.FindChild("Mortar");
    pyro.Fireworks(3, 0.5f);
    // None of the three has gone up yet, and stopping must also cancel those still waiting, so the
    // mortar stays empty.
    pyro.StopAll();
    m_engine.Advance(2);
    EXPECT_EQ(mortar.ChildCount(), 0);
    // Two fireworks spread over 5 seconds: the first is over in time for the second to use its
    // object again, hence one child.
    pyro.Fireworks(2, 5);
    m_engine.Advance(6);
    EXPECT_EQ(mortar.ChildCount(), 1);
    // Twenty at once leave no time for reuse, so the limit on the number of objects takes effect.
    pyro.Fireworks(20, 0);
    m_engine.Step();
    EXPECT_EQ(mortar.ChildCount(), ConcertPyro::MAX_FIREWORKS);
}

TEST_F(StageTest, SwordsRiseOutwardsAndSinkInwards) {
    SceneObject& object = m_engine.Build(R"(
- components: {ConcertQuellSet: {}}
  children: [{name: Near, use: QuellBlade, at: [0, 0, 2]}, {name: Far, use: QuellBlade, at: [9, 0, 2]}])");
    ConcertQuellSet& set = *object.Get<ConcertQuellSet>();
    const auto standingAt = [&](float time) {
        set.Tick(time);
        std::string names;
        for (const MeshRenderer* sword : object.GetAllInChildren<MeshRenderer>()) names += sword->Object().Name();
        return names;
    };
    set.Show(10);
    // Near is 2 from the centre and Far about 9.2, and the show starts at 10. At 13 the rise has
    // reached only Near, and by 19 Far too stands at its full height.
    EXPECT_EQ(standingAt(9.9f), "");
    EXPECT_EQ(standingAt(13), "Near");
    EXPECT_EQ(standingAt(19), "NearFar");
    EXPECT_NEAR(object.FindChild("Far")->Position().y, 0, 1e-4);
    set.Sink(50);
    // A second Sink must not start the sinking afresh: Far, which goes first, is already gone at
    // 51, one second after the first call.
    set.Sink(51);
    EXPECT_EQ(standingAt(51), "Near");
    EXPECT_EQ(standingAt(54), "");
}

TEST_F(StageTest, SummonedSwordsNeedGroundAndKeepToTheirLimits) {
    // The box is 1 high with its centre at -0.5, so the ground lies at height 0.
    m_engine.Build("[{collider: {box: [900, 1, 900], at: [0, -0.5, 0]}}]");
    SceneObject& object =
        m_engine.Build("[{components: {ConcertQuellSet: {types: [{prefab: Longsword}], swordsPerSummon: [4, 4]}}}]");
    ConcertQuellSet& set = *object.Get<ConcertQuellSet>();
    const auto standingAfter = [&](double seconds) {
        for (; seconds > 0; seconds -= 0.05) {
            m_engine.Step(1, 0.05);
            // The time passed here never changes, so summoned swords cannot take their age from
            // it; the engine's steps have to make them rise and sink.
            set.Tick(0);
        }
        return CountShown(object);
    };
    set.Show(0);
    // Five units above the ground is too high, so nothing is summoned.
    set.Summon({0, 5, 0});
    EXPECT_EQ(standingAfter(1), 0);
    // Five summons of 4 ask for 20 swords within the same second, and only 10 are granted.
    for (int i = 0; i < 5; ++i) set.Summon({10 * i, 0, 0});
    EXPECT_EQ(standingAfter(1), 10) << "the budget of one second";
    // The pauses keep the budget of each second from holding most of these back. Fourteen summons
    // of 4 would add 56 swords to the 10, so the cap of 45 on those standing is what stops them.
    for (int i = 0; i < 14; ++i) {
        set.Summon({10 * i, 0, 20});
        standingAfter(0.45);
    }
    EXPECT_EQ(standingAfter(1), 45);
    EXPECT_EQ(standingAfter(16), 0);

    set.Summon({});
    set.Sink(0);
    // After Sink a summon adds nothing: one second later 4 swords stand, not 8, and those soon
    // sink.
    set.Summon({30, 0, 0});
    EXPECT_EQ(standingAfter(1), 4);
    EXPECT_EQ(standingAfter(1.5), 0);
}

class ShowTest : public StageTest {
protected:
    const ConcertFixture& Light(ConcertFixtureGroup group) const { return *m_show.Rig().Fixtures(group).front(); }

    // Built from m_engine of the base class, which is complete by then. m_show looks itself up in
    // m_stage, so these two members must stay in this order. With audioLatency at 0 the show runs
    // exactly at the song's position.
    SceneObject& m_stage = m_engine.Build(R"(
- name: Stage
  children:
    - components:
        ConcertLightShow: {pyro: ., audioLatency: 0}
        ConcertPyro: {fireworkPrefabs: [Firework], fireworkPoints: [Mortar]}
    - {name: Mortar}
    - {use: FrontLight, spots: [[-5, 9, 6], [5, 9, 6]]}
    - {use: MovingHead, with: {group: SKY}})");
    ConcertLightShow& m_show = *m_stage.GetInChildren<ConcertLightShow>();
};

TEST_F(ShowTest, GoesDarkBeforeADropAndThenPointsAtTheFocus) {
    const ConcertFixture& front = Light(ConcertFixtureGroup::FRONT);
    // The first of the group is the light at x = 5, though it is listed second. The directions
    // checked below hold for that one.
    EXPECT_EQ(front.Order, -1);
    EXPECT_GT(front.Origin().x, 0);

    // The song begins 18 seconds in, and its drop is at bar 10, which is 20 seconds. After 1.9
    // seconds the show is 0.1 before the drop, dark and aimed upwards; after 0.9 more it is 0.8
    // past it, bright and on the focus.
    m_show.OnSongStarted(SongWithADrop(), false, 18'000);
    m_engine.Advance(1.9);
    EXPECT_LT(AngleBetween(front.BeamDirection(), Vec3{-2, 22, 1} - front.Origin()), 2);
    const MaterialPtr beam = front.Object().FindDescendant("Beam")->Get<Renderer>()->GetMaterial();
    EXPECT_LT(beam->GetFloat("_Brightness"), 0.05);
    m_engine.Advance(0.9);
    EXPECT_LT(AngleBetween(front.BeamDirection(), Vec3{2.82f, 1.8f, 6.03f} - front.Origin()), 2);
    EXPECT_GT(beam->GetFloat("_Brightness"), 0.9);
}

TEST_F(ShowTest, CountsDownToAConcertAndCelebratesOnlyOneThatItSaw) {
    const auto fireworks = [&] {
        // Four of the 66 seconds pass in here, which leaves 62. The 3 more below bring it under a
        // minute, and the preshow has begun.
        m_show.OnConcertStopped(Clock::LocalNow() + 66, true);
        m_engine.Advance(4);
        return m_stage.FindChild("Mortar")->ChildCount();
    };
    // No song has been seen yet, so there is nothing to celebrate. The mortar keeps the fireworks
    // it made as children, so the rounds that expect none have to come before the one that fires.
    EXPECT_EQ(fireworks(), 0);
    EXPECT_FALSE(Light(ConcertFixtureGroup::SKY).IsLit());
    m_engine.Advance(3);
    EXPECT_EQ(m_show.CurrentState(), ConcertLightShow::State::PRESHOW);
    EXPECT_TRUE(Light(ConcertFixtureGroup::SKY).IsLit());
    EXPECT_FALSE(Light(ConcertFixtureGroup::FRONT).IsLit());

    ComfortSettings::SetReduceFlashing(true);
    m_show.OnSongStarted(SongWithADrop(), false, 25'000);
    m_engine.Step();
    EXPECT_FALSE(Light(ConcertFixtureGroup::SKY).IsLit());
    EXPECT_EQ(fireworks(), 0);

    ComfortSettings::SetReduceFlashing(false);
    // This time the show sees the song begin and finish with reduced flashing off, and so it
    // celebrates.
    m_show.OnSongStarted(SongWithADrop(), false, 0);
    m_show.OnSongFinished();
    EXPECT_GT(fireworks(), 4);
}

TEST_F(ShowTest, WorksLessOftenFromFarAway) {
    SceneObject& camera = m_engine.Build("[{components: {Camera: {}}}]");
    m_show.OnSongStarted(SongWithADrop(), false, 0);
    for (const auto& [distance, expected] : {std::pair{100, 8}, {200, 4}, {400, 2}}) {
        camera.SetPosition({0, 0, distance});
        int updates = 0;
        // Eight frames hold whole cycles of an update on every frame, every second and every
        // fourth, so the count does not depend on where in a cycle the loop starts.
        for (int frame = 0; frame < 8; ++frame) {
            const float before = m_show.Track()->Time;
            m_engine.Step();
            // The track's time moves only when the show does its work, so a changed time marks a
            // frame that was not skipped.
            updates += m_show.Track()->Time != before;
        }
        EXPECT_EQ(updates, expected);
    }
}

} // namespace
} // namespace pimlet
