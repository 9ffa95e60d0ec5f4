// Draws small scenes with a real context, and looks at the pixels.
#include <gmock/gmock.h>

#include "engine/content/node.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/flat_drawing.h"
#include "engine/render/graphics.h"
#include "engine/render/install.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

constexpr IVec2 SIZE{160, 120};

// The 30 is a distance over the three channels together. Being 17 off in each gives about 29.4 and
// passes, 18 in each gives about 31.2 and fails.
MATCHER_P3(IsAbout, red, green, blue, "") {
    return glm::distance(Vec3{arg}, Vec3{red, green, blue}) < 30;
}

// Draws into an offscreen window through a camera 10 above the origin that looks straight down.
// World x runs to the right in the picture, z runs up it, and y only changes the depth. A test
// builds a scene, calls Draw, and then reads colours with Seen or Pixel.
class Picture : public testing::Test {
protected:
    // The window is opened before Graphics is created. A failed ASSERT here makes gtest skip the
    // test's body, but TearDown still runs.
    void SetUp() override {
        Window::SetSize(SIZE);
        ASSERT_EQ(Window::Open({.offscreen = true}), std::nullopt);
        std::string error;
        m_graphics = Graphics::Create(error);
        ASSERT_TRUE(m_graphics) << error;
        RenderSettings::Current() = {.quality = RenderQuality::Medium, .bloom = false};
        engine.Build("[{name: Eye, at: [0, 10, 0], turn: [90, 0, 0], components: {Camera: {background: black}}}]");
    }

    void TearDown() override {
        // Graphics goes before the window it was created on, and both go before the engine, which
        // lives until the fixture itself is destroyed.
        m_graphics.reset();
        Window::Close();
    }

    // Runs one engine frame first, so that changes made by the test take effect, then draws and
    // keeps the pixels. Pixel and Seen read what the latest Draw left in m_pixels, so a change
    // shows up there only after another Draw.
    RenderStats Draw() {
        engine.Step();
        m_graphics->DrawFrame(SIZE);
        m_pixels = m_graphics->ReadPixels(SIZE);
        return m_graphics->Stats();
    }

    glm::ivec3 Pixel(IVec2 at) const {
        // The pixels are stored with the top row first, while at.y counts from the bottom, hence
        // the flip. For {0, 0} the index is 119 * 160 * 4 = 76160. The point has to lie inside
        // SIZE.
        const uint8_t* pixel = &m_pixels[((SIZE.y - 1 - at.y) * SIZE.x + at.x) * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }

    glm::ivec3 Seen(Vec3 world) const { return Pixel(Camera::Main()->WorldToScreen(world)); }

    TestEngine engine{{InstallRender}, {}};

private:
    std::unique_ptr<Graphics> m_graphics;
    std::vector<uint8_t> m_pixels;
};

TEST_F(Picture, EveryAuthoredMaterialCompiles) {
    for (const std::string& file : Node::FilesIn("materials")) {
        for (const Node& material : Node::Load(file).Entries()) {
            engine.Build(fmt::format("[{{parts: [{{box: 0.2, material: '{}'}}]}}]", material.Key()));
        }
    }
    // The count shows that the boxes were really drawn; without it, an empty list of materials
    // would pass as having no errors.
    EXPECT_GT(Draw().draws, 30);
    EXPECT_THAT(engine.TakeErrors(), testing::IsEmpty());
}

TEST_F(Picture, ShadowsFallAwayFromTheSunAtEveryQuality) {
    // The sun stands at 45 degrees on the side of negative x, so a box 3 above the floor throws
    // its shadow 3 towards positive x. Still's falls on (3, 0, 2) and Moving's on (3, 0, -2),
    // while (-3, 0, 0) stays in the sun.
    engine.Build(R"(
        - {components: {Atmosphere: {toSun: [-1, 1, 0]}}, static: true, parts: [{plane: [30, 30]}]}
        - {name: Still, static: true, at: [0, 3, 2], parts: [{box: [1.5, 0.1, 1.5]}]}
        - {name: Moving, at: [0, 3, -2], parts: [{box: [1.5, 0.1, 1.5]}], components: {MeshRenderer: {shadows: shadowsOnly}}})");
    for (const auto& [quality, samples] :
         {std::pair(RenderQuality::High, 4), {RenderQuality::Low, 1}, {RenderQuality::Medium, 1}}) {
        RenderSettings::Current() = {.quality = quality, .samples = samples};
        Draw();
        const int sunny = Seen({-3, 0, 0}).r;
        EXPECT_LT(Seen({3, 0, 2}).r, sunny - 30);
        // The static box casts a shadow at each quality, but the moving one must have none at Low.
        EXPECT_EQ(Seen({3, 0, -2}).r < sunny - 30, quality != RenderQuality::Low);
    }
}

TEST_F(Picture, SceneryThatMovesOrHidesTakesItsPictureAndShadowAlong) {
    SceneObject& slab = engine.Build(R"(
        - {static: true, at: [0, 3, 0], parts: [{box: [1.5, 0.1, 1.5], color: "#0000C0", material: unlit}]}
        - {components: {Atmosphere: {toSun: [-1, 1, 0]}}, static: true, parts: [{plane: [30, 30]}]})");
    Draw();
    const int shaded = Seen({3, 0, 0}).r;
    // A second frame with nothing moved must bake nothing again.
    EXPECT_EQ(Draw().bakedTriangles, 0);

    // The slab is 1.5 deep, so at z = 2.5 it covers 1.75 to 3.25 and leaves both the old spot and
    // the old shadow at z = 0 free. A bake kept from before would still show them there.
    slab.SetPosition({0, 3, 2.5f});
    Draw();
    EXPECT_THAT(Seen({0, 3, 2.5f}), IsAbout(0, 0, 192));
    EXPECT_GT(Seen({0, 3, 0}).r, 200);
    EXPECT_GT(Seen({3, 0, 0}).r, shaded + 30);

    slab.Get<MeshRenderer>()->SetDrawingOff(true);
    Draw();
    EXPECT_GT(Seen({0, 3, 2.5f}).r, 200);
}

TEST_F(Picture, RepeatsShareADrawCallAndKeepTheirOwnLooks) {
    // The draws of the scene without tiles are the baseline, so the later comparison counts only
    // what the tiles add.
    const int empty = Draw().draws;
    engine.Build(R"(
        - name: Tile#
          at: [-4, 0, 0]
          row: {count: 5, step: [2, 0, 0]}
          parts: [{plane: [1.5, 1.5], color: "#C0C0C0", material: unlit}]
          components: {MeshRenderer: {shadows: off}})");
    Scene::FindObject("Tile1")->Get<MeshRenderer>()->SetTint({1, 0, 0});
    // Five tiles, one of them tinted, may add just one draw call.
    EXPECT_EQ(Draw().draws, empty + 1);

    Scene::FindObject("Tile2")->Get<MeshRenderer>()->Overrides().SetColor("_BaseColor", {0, 1, 0});
    // A negative scale turns the winding of the triangles round, and the tile must still show its
    // upper side.
    Scene::FindObject("Tile4")->SetLocalScale({-1, 1, 1});
    Scene::FindObject("Tile5")->SetLayer({7});
    Camera::Main()->SetLayers(~LayerMask::Of({7}));
    Draw();
    // The tiles stand at x = -4, -2, 0, 2 and 4. Tint and override both act on the part's grey of
    // 0xC0 = 192, so red gives (192, 0, 0) and not 255. The last tile is on layer 7, which the
    // camera leaves out, so the black background shows.
    EXPECT_THAT(Seen({-4, 0, 0}), IsAbout(192, 0, 0));
    EXPECT_THAT(Seen({-2, 0, 0}), IsAbout(0, 192, 0));
    EXPECT_THAT(Seen({0, 0, 0}), IsAbout(192, 192, 192));
    EXPECT_THAT(Seen({2, 0, 0}), IsAbout(192, 192, 192));
    EXPECT_THAT(Seen({4, 0, 0}), IsAbout(0, 0, 0));
}

TEST_F(Picture, BlendedThingsGoFromFarToNearUnlessTheirQueuesDiffer) {
    engine.Build(R"(
        - {name: Near, at: [0, 2, 0], parts: [{plane: [2, 2], color: "#C00000", material: unlit_blended}]}
        - {name: Far, parts: [{plane: [2, 2], color: "#00C000", material: unlit_blended}]})");
    // Both squares cover the origin as seen from above, so the one drawn last gives the colour.
    // That is Near, which is 2 closer to the camera.
    Draw();
    EXPECT_THAT(Seen({}), IsAbout(192, 0, 0));

    auto& far = *Scene::FindObject("Far")->Get<MeshRenderer>();
    // Both squares were built with unlit_blended, so the queue is raised on a copy that Far alone
    // uses. The higher queue then puts Far last, in spite of its distance.
    far.SetMaterial(far.GetMaterial()->Copy("later"));
    ++far.GetMaterial()->queue;
    Draw();
    EXPECT_THAT(Seen({}), IsAbout(0, 192, 0));
}

TEST_F(Picture, BonesMoveEachCopyOnItsOwn) {
    engine.Build(
        R"([{name: Puppet#, row: {count: 2, step: [0, 0, 3]}, parts: [{box: 1, bone: Body, material: unlit}]}])");
    for (const auto& [name, x] : {std::pair("Puppet1", -3.0f), {"Puppet2", 3.0f}}) {
        // The bone's pose counts from the object: Puppet2 stands at z = 3 and its bone moves it 3
        // along x, so its box shows at (3, 0, 3). Nothing is left at the origin, where Puppet1
        // would show without its bone.
        const Mat4 bone = Compose({x, 0, 0}, {}, Vec3{1});
        Scene::FindObject(name)->Get<MeshRenderer>()->SetBones({&bone, 1});
    }
    Draw();
    EXPECT_GT(Seen({-3, 0, 0}).r, 200);
    EXPECT_GT(Seen({3, 0, 3}).r, 200);
    EXPECT_THAT(Seen({}), IsAbout(0, 0, 0));
}

TEST_F(Picture, ASnapshotOutlivesItsSubjectAndShowsOnAClippedOverlay) {
    // The quad is 2 high with its centre 1 above the camera's axis, so it fills only the upper
    // half of the picture. Its red of 255 under an ambient of 0xC0 comes out as 192.
    SceneObject& studio = engine.Build(R"(
        - at: [0, -2000, 0]
          components: {Camera: {enabled: false, background: clear, flatAmbient: "#C0C0C0"}}
          children: [{at: [0, 1, 4], parts: [{quad: [9, 2], color: "#FF0000"}]}])");
    const auto icon = std::make_shared<RenderTexture>(32, 32, 4);
    studio.Get<Camera>()->RenderTo(icon);
    // The Step carries out the destruction, so from here on the icon is all that is left of the
    // studio.
    studio.Destroy();
    engine.Step();

    // Two triangles make up the square from its four corners.
    FlatDrawList list{.indices = {0, 1, 2, 0, 2, 3}, .batches = {{.texture = icon, .indexCount = 6}}};
    for (Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
        // The square is 100 wide but the clip ends at x = 70, so x = 85 lies on the square and
        // still shows the camera's background.
        list.vertices.push_back({.position = corner * 100.0f, .uv = corner, .clip = {0, 0, 70, 100}});
    }
    SetFlatSource([&](FlatFrame& frame) { frame.overlays.push_back(&list); });
    Camera::Main()->SetBackground(Color::FromRgb(0x0000C0));
    Draw();
    EXPECT_THAT(Pixel({50, 70}), IsAbout(192, 0, 0));
    EXPECT_THAT(Pixel({50, 30}), IsAbout(0, 0, 192)) << "the snapshot's background is clear";
    EXPECT_THAT(Pixel({85, 70}), IsAbout(0, 0, 192)) << "the clip cuts it off";
}

TEST_F(Picture, SpotLightsCastShadowsOfTheirOwn) {
    // The lamps hang 3 above the floor and the boxes 1 below them, so shadows fall three times as
    // far out: a box 0.5 off the lamp's axis darkens the floor around 1.5. The boxes sit on
    // opposite sides, so a shadow taken from the other lamp would darken the wrong point. All
    // other light is black.
    engine.Build(R"(
        - {parts: [{plane: [30, 30]}], components: {Atmosphere: {sun: black, skyLight: black, groundLight: black}}}
        - at: [-4, 3, 0]
          turn: [90, 0, 0]
          row: {count: 2, step: [8, 0, 0]}
          components: {Light: {type: spot, spotAngle: 100, innerSpotAngle: 90, intensity: 2, shadowStrength: 1}}
        - {spots: [[-4, 2, 0.5], [4, 2, -0.5]], parts: [{box: [0.5, 0.1, 0.5]}]})");
    Draw();
    for (float side : {-1.0f, 1.0f}) {
        EXPECT_THAT(Seen({4 * side, 0, -1.7f * side}), IsAbout(0, 0, 0));
        EXPECT_GT(Seen({4 * side, 0, 1.7f * side}).r, 120);
    }
}

TEST_F(Picture, LampsAndVolumesLightOnlyWhatTheyReach) {
    engine.Build(R"(
        - {parts: [{plane: [30, 30]}], components: {Atmosphere: {sun: black, skyLight: black, groundLight: black}}}
        - {at: [-4, 3, 0], turn: [90, 0, 0], components: {Light: {type: spot, color: "#FF0000", intensity: 2}}}
        - {at: [4, 0, 0], components: {LightVolume: {size: 3, above: "#00C000"}}})");
    Draw();
    EXPECT_GT(Seen({-4, 0, 0}).r, 150);
    // The origin is 4 away from the lamp's axis and from the volume's centre, outside the reach of
    // both.
    EXPECT_THAT(Seen({}), IsAbout(0, 0, 0));
    EXPECT_THAT(Seen({4, 0, 0}), IsAbout(0, 192, 0));
}

} // namespace
} // namespace pimlet
