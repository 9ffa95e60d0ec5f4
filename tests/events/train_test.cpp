/*
 * Moves objects along splines and checks where they are at chosen moments, first with a bare
 * SplineAnimateRigidbody and then with a small railway run by a server. The pace test sets the
 * elapsed time by hand and reads the position, while the event test lets the engine's time run.
 * The railway tests count their moments from the fixed delay in RAILWAY, and the last one lets a
 * client join while the train is under way.
 */
#include "engine/canvas/label.h"
#include "engine/physics/collider.h"
#include "events/peers.h"
#include "events/train/train_spline.h"

namespace pimlet {
namespace {

using namespace testing;

class SplineMotionTest : public Test {
protected:
    // On 100 m of track along x.
    SplineAnimateRigidbody& Motion(std::string_view fields) {
        return *m_engine
                    .Build(fmt::format(R"(
- components: {{SplineContainer: {{splines: [{{knots: [[0, 0, 0], [30, 0, 0]]}}, {{knots: [[30, 0, 0], [100, 0, 0]]}}]}}}}
  children: [{{components: {{SplineAnimateRigidbody: {{container: .., {}}}}}}}])",
                                       fields))
                    .GetInChildren<SplineAnimateRigidbody>();
    }

    TestEngine m_engine{GameInstallers()};
};

TEST_F(SplineMotionTest, EachModeAndEasingHasItsOwnPace) {
    // Looping is the default: 0.9 + 3 / 10 wraps to 0.2, so 20 m. maxSpeed is the peak, so easing
    // in at up to 5 m/s needs 40 s for 100 m and has done a quarter at 20 s. LoopEaseInOnce ends
    // its eased pass at 20 m/s and keeps that speed, hence 20 m at 11 s. A duration or speed of
    // zero stays at the start.
    const std::tuple<const char*, float, float> cases[] = {
        {"loop: Once, duration: 10", 25, 100},
        {"loop: Loop, duration: 10", 12, 20},
        {"duration: 10, startOffset: 0.9", 3, 20},
        {"loop: PingPong, duration: 10", 12, 80},
        {"method: Speed, maxSpeed: 5", 4, 20},
        {"method: Speed, maxSpeed: 5, easing: EaseIn", 20, 25},
        {"duration: 10, easing: EaseOut", 5, 75},
        {"duration: 10, easing: EaseInOut", 7.5f, 87.5f},
        {"loop: LoopEaseInOnce, duration: 10, easing: EaseIn", 5, 25},
        {"loop: LoopEaseInOnce, duration: 10, easing: EaseIn", 11, 20},
        {"duration: 0", 3, 0},
        {"method: Speed, maxSpeed: 0", 3, 0},
    };
    for (const auto& [fields, seconds, x] : cases) {
        SplineAnimateRigidbody& motion = Motion(fields);
        motion.SetElapsedTime(seconds);
        EXPECT_NEAR(motion.Object().Position().x, x, 0.01) << fields;
        // Holds for PingPong too, which at 12 s is on its way back.
        EXPECT_NEAR(motion.Object().Yaw(), 90, 0.01) << fields;
    }
}

TEST_F(SplineMotionTest, ReportsEachPassAndStopsAfterASingleOne) {
    SplineAnimateRigidbody &once = Motion("loop: Once"), &shuttle = Motion("loop: PingPong, objectForwardAxis: X");
    int passes = 0;
    once.Completed.Connect(nullptr, [&] { passes += 10; });
    shuttle.Completed.Connect(nullptr, [&] { ++passes; });
    m_engine.Advance(3.5);
    // One completion worth 10 from the first, and three from the shuttle, whose passes take 1 s by
    // default.
    EXPECT_EQ(passes, 13);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_NEAR(shuttle.Object().Right().x, 1, 1e-4);
    // At 3.5 s the shuttle is on a return pass, and the setter keeps it there: 1 s for the way out
    // plus 0.25 s.
    shuttle.SetNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(shuttle.ElapsedTime(), 1.25f);
}

constexpr auto RAILWAY = R"({name: Railway,
  components: {TrainParent: {trains: [Car], nextTrainTexts: [Sign], minDelay: 70.5, maxDelay: 70.5},
               SplineContainer: {splines: [{knots: [[0, 0, 0], [100, 0, 0]], floatData: {Opacity: [[0, 0], [0.2, 1]]}}]}},
  children: [{name: Sign, canvas: {space: world}, label: ""},
             {name: Car, collider: {box: 1}, components: {TrainSpline: {splineAnimate: .},
              SplineAnimateRigidbody: {container: .., loop: Once, duration: 20, playOnAwake: false}}}]})";

using TrainTest = PeersTest;

TEST_F(TrainTest, LeavesAgainAfterEveryRunAndIsSolidOnlyWhileSeen) {
    const SceneObject& car = *StartServer(RAILWAY).FindDescendant("Car");
    m_engine.Advance(10);
    // The delay counts from departure to departure, so a round is 1.5 + 1 + 68 = 70.5 s. At 7.5 m
    // the opacity has reached 7.5 / 20 = 0.375 and the car is not yet solid; at 12.5 m it is
    // 0.625.
    for (int run = 0; run < 3; ++run) {
        m_engine.Advance(1.5);
        EXPECT_NEAR(car.Position().x, 7.5, 0.6) << run;
        EXPECT_FALSE(car.Get<Collider>()->IsEnabled());
        m_engine.Advance(1);
        EXPECT_TRUE(car.Get<Collider>()->IsEnabled());
        m_engine.Advance(68);
    }
}

TEST_F(TrainTest, AJoinerFindsTheTrainOnItsWayAndTheRightTimeOnTheSign) {
    const SceneObject& serverCar = *StartServer(RAILWAY).FindDescendant("Car");
    m_engine.Advance(14.6);
    SceneObject& client = Join(RAILWAY);
    const Label& sign = *client.GetInChildren<Label>();
    EXPECT_NEAR(client.FindDescendant("Car")->Position().x, serverCar.Position().x, 0.4);
    EXPECT_EQ(sign.PlainText(), "Next train in\n1:05");
    // The train due at about 80.5 s has left some 3 s ago and the sign still shows zero. Three
    // seconds later it counts towards 151 s: 151 - 86.6 is 1:04.
    m_engine.Advance(69);
    EXPECT_THAT(sign.PlainText(), EndsWith("0:00"));
    m_engine.Advance(3);
    EXPECT_THAT(sign.PlainText(), EndsWith("1:04"));
}

} // namespace
} // namespace pimlet
