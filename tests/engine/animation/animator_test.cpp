/*
 * Builds a small puppet from text, drives its animator and checks where the parts end up, which
 * state is current and which events were heard. A test sets floats, flags or triggers, lets time
 * pass and reads the parts back. Animator.Advance moves the animator directly, while engine.Step
 * and engine.Advance run it with the rest of the engine. Two tests work on a clip or on controller
 * text alone.
 */
#include "engine/animation/animator.h"

#include <gmock/gmock.h>

#include "engine/animation/install.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Curve values are added to a part's resting place, and a clip without a length lasts one second.
// A state that names no clip plays the one of its own name, as Bow does. Events sit at shares of a
// clip, so March's Step at 0.5 comes after 0.25 s.
constexpr std::string_view PUPPET = R"(
- name: Puppet
  children: [{name: HandR, at: [1, 0, 0]}, {name: HandL, at: [-1, 0, 0]}, {name: Flag}]
  components:
    Animator:
      controller:
        parameters: {Pace: 0, Bow: false, Hop: trigger, Tall: false}
        pairs: {Hands: [HandR, HandL]}
        hidden: [Flag]
        layers:
          - Move: {blend: Pace, clips: {0: Rest, 1: March}, fade: 0}
            Bow: {when: Bow, fade: 0.2}
            Hop: {when: Hop, then: Move, fade: 0}
          - Plain: {clip: Rest}
            Tall: {when: Tall, fade: 0}
        clips:
          Rest: {loop: true}
          March: {loop: true, length: 0.5, events: {0.5: Step}, Hands.x: 2, Hands.z: {wave: 1, lag: 0.5}}
          Bow: {events: {0: Begun, 1: Done}, Hands.y: -1, Flag.size: 1}
          Hop: {length: 0.5, HandR.y: {0: 0, 0.3: 1, 0.4: 1, 1: 0}}
          Tall: {HandR.y: 10}
          Sit: {loop: 0.5, events: {0.25: Down, 0.75: Sway}}
)";

class Animation : public testing::Test {
protected:
    Animation() {
        animator.Event.Connect(nullptr, [this](std::string_view name) { events.emplace_back(name); });
    }

    Vec3 Place(std::string_view part) { return puppet.FindChild(part)->LocalPosition(); }

    TestEngine engine{{InstallAnimation}};
    SceneObject& puppet = engine.Build(PUPPET);
    Animator& animator = *puppet.Get<Animator>();
    std::vector<std::string> events;
};

TEST_F(Animation, BlendsClipsInStepAndMirrorsPairs) {
    animator.SetFloat("Pace", 0.5f);
    // At half Pace a pass lasts the mean of 1 s and 0.5 s, so this is a quarter of it, where
    // March's wave peaks. HandR gets x = 1 + 0.5 * 2 and z = 0.5. HandL has x mirrored and lags by
    // half a pass, which turns its z to -0.5.
    animator.Advance(0.75f / 4);
    EXPECT_LT(glm::distance(Place("HandR"), Vec3(2, 0, 0.5f)), 1e-4f);
    EXPECT_LT(glm::distance(Place("HandL"), Vec3(-2, 0, -0.5f)), 1e-4f);
    EXPECT_EQ(puppet.FindChild("Flag")->LocalScale(), Vec3(0));
}

TEST_F(Animation, FadesIntoAStateAndAddsLaterLayers) {
    engine.Step();
    animator.SetBool("Bow", true);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.CurrentState().inTransition);
    EXPECT_FLOAT_EQ(Place("HandR").y, -0.5f);
    animator.SetBool("Tall", true);
    // By now Bow is fully faded in and gives -1, and Tall adds its 10 from the second layer
    // without a fade.
    animator.Advance(0.1f);
    EXPECT_FLOAT_EQ(Place("HandR").y, 9);
    animator.SetBool("Bow", false);
    engine.Step();
    EXPECT_EQ(animator.CurrentState().name, "Move");
}

TEST_F(Animation, ATriggerPlaysItsStateOnceWithoutOvershoot) {
    animator.SetTrigger("Hop");
    float highest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        engine.Step();
        highest = std::max(highest, Place("HandR").y);
    }
    // Two neighbouring keys of Hop are both 1, and the curve must not bulge above them in between.
    EXPECT_FLOAT_EQ(highest, 1);
    EXPECT_EQ(animator.CurrentState().name, "Move");
}

TEST_F(Animation, EventsFireOnceAPassEvenWhileCulled) {
    animator.SetCulled(true);
    animator.SetFloat("Pace", 1);
    engine.Advance(1);
    animator.SetBool("Bow", true);
    // Bow does not loop and is over after one of these three seconds, so Begun and Done come once
    // each.
    engine.Advance(3);
    EXPECT_THAT(events, ElementsAre("Step", "Step", "Begun", "Done"));
    EXPECT_EQ(Place("HandR"), Vec3(1, 0, 0));
}

TEST_F(Animation, AStateStartsOverWhenItsFlagDropsBetweenTwoSteps) {
    animator.SetBool("Bow", true);
    engine.Advance(1.1);
    animator.SetBool("Bow", false);
    animator.SetBool("Bow", true);
    engine.Advance(1.1);
    EXPECT_THAT(events, ElementsAre("Begun", "Done", "Begun", "Done"));
}

TEST_F(Animation, ALeadInIsNotRepeated) {
    // After the first second only the half from 0.5 to 1 repeats, so Sway comes at 0.75, 1.25 and
    // 1.75 s, and Down only at 0.25 s.
    for (double time = 0; time < 2; time += 0.1)
        animator.Controller()->FindClip("Sit")->CollectEvents(time, time + 0.1, events);
    EXPECT_THAT(events, ElementsAre("Down", "Sway", "Sway", "Sway"));
}

TEST_F(Animation, DisablingPausesAndDeactivatingRewinds) {
    animator.Play("Hop", 0.5);
    animator.SetEnabled(false);
    engine.Advance(1);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.CurrentState().normalizedTime, 0.5);
    puppet.SetActive(false);
    puppet.SetActive(true);
    EXPECT_EQ(animator.CurrentState().name, "Move");
}

TEST_F(Animation, MistakesAreRefusedWithTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"{clips: {A: {Hand.twist: 1}}}", "Hand.twist"},
        {"{clips: {A: {Hand.x: {2: 1}}}}", "share of the clip"},
        {"{clips: {A: {}}, layers: [{B: {}}]}", "no clip 'B'"},
        {"{clips: {A: {}}, layers: [{A: {when: Go}}]}", "no parameter 'Go'"},
    };
    for (const auto& [controller, problem] : cases) {
        EXPECT_THAT([&] { AnimatorController::Read(Node::Parse(controller)); },
                    ThrowsMessage<ContentError>(HasSubstr(problem)));
    }
}

} // namespace
} // namespace pimlet
