// What the renderer's components do with no graphics context at all.
#include <gmock/gmock.h>

#include "engine/content/object_template.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/install.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_world.h"
#include "engine/render/trail.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

// gtest builds a new fixture for each test, so each one starts with its own engine, with
// InstallRender run and no window or Graphics made.
class Components : public testing::Test {
protected:
    TestEngine engine{{InstallRender}, {}};
};

TEST_F(Components, ScreenRaysAndProjectionAgree) {
    SetScreenSize({1280, 720});
    const Camera& camera =
        *engine.Build("[{at: [3, 2, -5], turn: [20, 35, 0], components: {Camera: {}}}]").Get<Camera>();
    // In the camera's own space the point is 1 to the right, 2 up and 9 ahead. It must therefore
    // land right of and above the screen's centre at (640, 360), whichever way the camera is
    // turned. The z of the result is the depth along the view, 9, and not the straight distance of
    // about 9.27.
    const Vec3 ahead = camera.Object().ToWorldPoint({1, 2, 9});
    const Vec3 screen = camera.WorldToScreen(ahead);
    EXPECT_GT(screen.x, 640);
    EXPECT_GT(screen.y, 360);
    EXPECT_NEAR(screen.z, 9, 1e-3);

    const Ray ray = camera.ScreenRay(screen);
    // Going along the ray by the distance from its origin to the point has to end at the point
    // again, so ScreenRay undoes WorldToScreen.
    EXPECT_LT(glm::distance(ray.At(glm::distance(ray.origin, ahead)), ahead), 1e-3);
    EXPECT_LT(camera.WorldToScreen(camera.Object().ToWorldPoint({0, 0, -1})).z, 0);
}

TEST_F(Components, DistanceLowersDetailAndThenDropsSmallThings) {
    const Camera& camera = *engine.Build("[{components: {Camera: {}}}]").Get<Camera>();
    // Puts one ball at depth z and returns the detail it is listed with, or nullopt when the list
    // is empty. The ball is switched off before returning, or list[0] in a later call could be an
    // earlier ball.
    const auto detailOf = [&](float radius, float z) -> std::optional<Detail> {
        SceneObject& ball =
            engine.Build(fmt::format("[{{static: true, at: [0, 0, {}], parts: [{{sphere: {}}}]}}]", z, radius));
        const SceneView view = RenderWorld::Current().Gather(camera, 1);
        const DrawList list = ListVisible(view, RenderQuality::Medium);
        // Being visible depends here on lying in front of the camera and not on size: the 0.3 ball
        // at 200 counts as visible although the list drops it.
        EXPECT_EQ(ball.Get<MeshRenderer>()->IsVisible(), z > 0);
        ball.SetActive(false);
        return list.empty() ? std::nullopt : std::optional(list[0].detail);
    };
    EXPECT_EQ(detailOf(0.3f, 5), Detail::Near);
    EXPECT_EQ(detailOf(0.3f, 30), Detail::Mid);
    EXPECT_EQ(detailOf(5, 200), Detail::Far);
    EXPECT_EQ(detailOf(0.3f, 200), std::nullopt);
    EXPECT_EQ(detailOf(1, -5), std::nullopt);
}

TEST_F(Components, ABusyViewGivesUpFarDetailToStayInBudget) {
    const Camera& camera = *engine.Build("[{components: {Camera: {}}}]").Get<Camera>();
    // The spheres stand in one line of sight, from z = 2 to 2 + 1199 * 0.04 = 49.96.
    engine.Build("[{static: true, at: [0, 0, 2], row: {count: 1200, step: [0, 0, 0.04]}, parts: [{sphere: 1}]}]");
    const SceneView view = RenderWorld::Current().Gather(camera, 1);
    const DrawList list = ListVisible(view, RenderQuality::Medium, 30'000);
    int triangles = 0;
    for (const DrawItem& item : list) triangles += item.drawable->mesh->TriangleCount(item.detail);
    // The lower bound matters too: detail must not be given up much beyond what the limit asks.
    // With all 1200 spheres kept, 120'000 allows 100 triangles each on average. In both calls the
    // extra arguments and the upper bound add up to 150'000.
    EXPECT_THAT(triangles, testing::AllOf(testing::Gt(105'000), testing::Le(120'000)));
    EXPECT_EQ(list.size(), 1200u);
    EXPECT_EQ(list.front().detail, Detail::Near);

    int besideLettering = 0;
    for (const DrawItem& item : ListVisible(view, RenderQuality::Medium, 10'000, 25'000)) {
        besideLettering += item.drawable->mesh->TriangleCount(item.detail);
    }
    EXPECT_LE(besideLettering, 115'000);
}

TEST_F(Components, AStoppedEffectKeepsItsParticlesUntilTheyEnd) {
    SceneObject& effect = engine.Build(R"(
        - components: {ParticleEmitter: {burst: 12, duration: 0.1, lifetime: 0.5, playOnEnable: false}}
          children: [{name: Steady, components: {ParticleEmitter: {rate: 20, loop: true, lifetime: 2, playOnEnable: false}}}])");
    auto& burst = *effect.Get<ParticleEmitter>();
    const auto& steady = *effect.FindChild("Steady")->Get<ParticleEmitter>();
    EXPECT_FALSE(burst.IsAlive());

    burst.Play();
    engine.Advance(0.3);
    EXPECT_EQ(burst.ParticleCount(), 12);
    engine.Advance(0.7);
    // At 1.0 s the burst's own particles have ended, while Steady has emitted about 20 in one
    // second, each living 2 s. Stop on the parent also ends Steady's emission, so the count is
    // still about 20 at 1.5 s.
    burst.Stop();
    engine.Advance(0.5);
    EXPECT_EQ(burst.ParticleCount(), 0);
    EXPECT_NEAR(steady.ParticleCount(), 20, 1);
    EXPECT_TRUE(burst.IsAlive());
    // The last Steady particle starts at about 1.0 s and ends at about 3.0 s. The clock is now at
    // 3.1 s, and only then may the parent, which answers for its children too, report that it is
    // over.
    engine.Advance(1.6);
    EXPECT_FALSE(burst.IsAlive());
}

TEST_F(Components, ATrailCoversOnlyItsRecentPath) {
    SceneObject& ball = engine.Build("[{components: {Trail: {lifetime: 0.5, widths: [0]}}}]");
    for (int frame = 0; frame < 120; ++frame) {
        ball.SetPosition({frame * 0.1f, 0, 0});
        engine.Step();
    }
    // The ball moves 0.1 a frame, so a length of 3 is 30 frames, the part of the path that 0.5 s
    // covers. The whole path would be 11.9 long.
    EXPECT_NEAR(ball.Get<Trail>()->WorldBounds().Size().x, 3, 0.2);
    ball.Get<Trail>()->emitting = false;
    // 0.6 s is longer than the trail's lifetime, so its last points have run out by then.
    engine.Advance(0.6);
    EXPECT_TRUE(ball.Get<Trail>()->WorldBounds().IsEmpty());
}

TEST_F(Components, AClonesRendererKeepsMeshAndMaterials) {
    SceneObject& original = engine.Build("[{parts: [{box: 1, material: planks}, {box: 2, material: glow}]}]");
    const auto& copy = *Clone(original).Get<MeshRenderer>();
    EXPECT_EQ(copy.GetMesh(), original.Get<MeshRenderer>()->GetMesh());
    // ElementsAre also checks the order, which ties each material to its part of the mesh.
    EXPECT_THAT(copy.Materials(), testing::ElementsAre(Material::Named("planks"), Material::Named("glow")));
}

TEST_F(Components, UnknownMaterialsAndShadersAreRefusedAtLoad) {
    // The unknown name stands once in a part, once in a component's field and once as the shader
    // of a material written in place.
    for (const char* yaml : {"[{parts: [{box: 1, material: velour}]}]", "[{components: {Trail: {material: velour}}}]",
                             "[{components: {Trail: {material: {shader: velour}}}}]"}) {
        EXPECT_THROW(engine.Build(yaml), ContentError) << yaml;
    }
}

} // namespace
} // namespace pimlet
