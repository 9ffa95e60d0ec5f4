/*
 * Builds small YAML snippets in a test engine and checks the objects, components and references
 * that come out, or the error that refuses them. TestGate is registered by the fixture and has
 * fields of several kinds, so that one component serves templates, cloning and bad values alike.
 */
#include <gmock/gmock.h>

#include "engine/content/fields.h"
#include "engine/content/object_template.h"
#include "engine/content/palette.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

struct TestGate : Component {
    // Content may write onTouch for OnTouch, but the error for an unknown value lists these names
    // as spelled and ordered here.
    enum class Mode { Manual, OnTouch };

    struct Latch {
        Ref<TestGate> other;
        void Describe(Fields& fields) { fields.Required("other", other); }
    };

    Ref<SceneObject> bars;
    std::vector<Latch> latches;
    Mode mode = Mode::Manual;
    Color color;
    uint8_t uses = 1;

    // The strings are the keys used in content. Their order shows in the error for an unknown
    // field, which a test below expects to begin with bars, latches.
    void Describe(Fields& fields) override {
        fields("bars", bars)("latches", latches)("mode", mode)("color", color)("uses", uses);
    }
};

// Without this registration TestGate would be refused as an unknown component, as Gait is below.
struct ContentTest : testing::Test {
    TestEngine engine{{[](pimlet::Setup& setup) { setup.Components<TestGate>(); }}};
};

TEST_F(ContentTest, TemplatesTakeParametersOverridesAndRepeats) {
    // The template's paint defaults to oak and "with" makes it coral, so $paint/0.5 is coral at
    // half alpha. "set" reaches Bars by name although it sits under Hinge, and "ring" makes four
    // gates, numbered in place of the #.
    SceneObject& yard = engine.Build(R"(
- name: Yard
  children:
    - name: Gate#
      use:
        params: {paint: oak}
        components: {TestGate: {bars: Bars, color: $paint/0.5, uses: 3}}
        children: [{name: Hinge, children: [{name: Bars}]}]
      with: {paint: coral}
      components: {TestGate: {mode: onTouch}}
      set: {Bars: {active: false}}
      children: [{name: Bell}]
      ring: {count: 4, radius: 10, facing: in}
)");
    ASSERT_EQ(yard.ChildCount(), 4);
    SceneObject& east = *yard.FindChild("Gate2");
    // Facing in: 10 units forward from a ring of radius 10 ends at its centre.
    EXPECT_LT(glm::distance(east.Position() + east.Forward() * 10.0f, Vec3{}), 1e-4f);
    EXPECT_GT(east.Position().x, 9.9f);
    EXPECT_NE(east.FindChild("Bell"), nullptr);

    const auto& gate = *east.Get<TestGate>();
    EXPECT_EQ(gate.bars.Get(), east.FindChild("Hinge/Bars")) << "each copy refers to its own";
    EXPECT_FALSE(gate.bars->IsActiveSelf());
    EXPECT_EQ(gate.color, Palette::Get("coral").WithAlpha(0.5f));
    // The mode comes from the outer entry and the uses from the template, so the two are merged
    // field by field.
    EXPECT_EQ(gate.mode, TestGate::Mode::OnTouch);
    EXPECT_EQ(gate.uses, 3);
}

TEST_F(ContentTest, ACloneRefersToItsOwnInsideAndToTheSameOutside) {
    // Build returns the first object, Front. It refers to Back, which is only written after it.
    SceneObject& original = engine.Build(R"(
- name: Front
  components: {TestGate: {bars: Bars, uses: 7, latches: [{other: .}, {other: Back}]}}
  children: [{name: Bars}]
- {name: Back, components: {TestGate: {}}}
)");
    SceneObject& copy = Clone(original);
    const auto& gate = *copy.Get<TestGate>();
    EXPECT_EQ(gate.uses, 7);
    EXPECT_EQ(gate.bars.Get(), copy.FindChild("Bars"));
    EXPECT_EQ(gate.latches[0].other.Get(), &gate);
    EXPECT_EQ(&gate.latches[1].other->Object(), Scene::FindObject("Back"));
}

TEST_F(ContentTest, BadContentIsRefusedWithFileLineAndField) {
    const std::pair<std::string, std::string> cases[] = {
        {"components: {TestGate: {usez: 1}}", "test:2: usez: no such field; there are: bars, latches"},
        {"components: {TestGate: {uses: many}}", "test:2: uses: expected a whole number"},
        {"components: {TestGate: {uses: 256}}", "test:2: uses: must be from 0 to 255"},
        {"components: {TestGate: {mode: auto}}", "test:2: mode: 'auto' is none of: Manual, OnTouch"},
        {"components: {TestGate: {color: puce}}", "test:2: color: 'puce' is no colour"},
        {"components: {TestGate: {bars: Nowhere}}", "test:2: bars: there is no object 'Nowhere'"},
        {"components: {TestGate: {latches: [{}]}}", "test:2: other: is missing"},
        {"children: [{components: {TestGate: {latches: [{other: ..}]}}}]", "test:2: other: 'Bad' has no TestGate"},
        {"components: {Gait: {}}", "test:2: Gait: there is no such component"},
        {"at: [1, 2]", "test:2: at: expected a list of 3"},
        {"colour: red", "test:2: colour: is not a key of objects"},
        {"name: Again", "test:2: name: given twice"},
        {"use: NoSuchThing", "test:2: use: there is no template 'NoSuchThing'"},
        {"set: {Ghost: {active: false}}", "test:2: Ghost: the template has no such child"},
        {"include: nowhere", "test:2: include: there is no content/scenes/nowhere.yaml"},
        {"at: [1, 2}", "test:2: did not find expected"},
    };
    for (const auto& entry : cases) {
        EXPECT_THAT([&] { engine.Build("- name: Bad\n  " + entry.first); },
                    ThrowsMessage<ContentError>(HasSubstr(entry.second)));
    }
}

} // namespace
} // namespace pimlet
