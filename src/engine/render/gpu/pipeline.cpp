/*
 * Runs the passes that turn a view into a finished picture on the screen or in a texture.
 * DrawScene() fills a FrameTarget, Resolve() makes its colour readable, and Finish() draws that
 * colour into whichever framebuffer is bound by then. The passes share one Device and its OpenGL
 * state, so their order matters. The screen path keeps its picture between frames, while the
 * texture path makes one for each call.
 */
#include "engine/render/gpu/pipeline.h"

#include "engine/render/gpu/gpu_texture.h"
#include "engine/render/texture_recipe.h"

namespace pimlet {
namespace {

constexpr float BLOOM_STRENGTH = 0.3f;
constexpr float VIGNETTE = 0.22f;

void DescribeWeather(const SceneView& view, ViewUniforms& uniforms) {
    const Weather& weather = view.weather;
    uniforms.toSun = {weather.toSun, 0};
    uniforms.zenithColor = weather.zenith.ToLinear();
    uniforms.horizonColor = weather.horizon.ToLinear();
    uniforms.hazeColor = weather.haze.ToLinear();
    // A flat ambient colour replaces both sky and ground light, so the two are equal. The early
    // return below then leaves sunColor and haze as ViewUniforms initialised them.
    uniforms.skyLight = view.flatAmbient.value_or(weather.skyLight).ToLinear();
    uniforms.groundLight = view.flatAmbient.value_or(weather.groundLight).ToLinear();
    if (view.flatAmbient) return;
    uniforms.sunColor = weather.sun.ToLinear();
    uniforms.haze = {weather.hazeStart, 1 / weather.hazeHalfway, weather.cloudCover, weather.stars};
}

void DescribeLamps(const SceneView& view, ViewUniforms& uniforms) {
    // Lamps beyond MAX_LIGHTS are dropped from the end of the list.
    const size_t count = std::min(view.lamps.size(), ViewUniforms::MAX_LIGHTS);
    uniforms.lightCount.x = static_cast<float>(count);
    for (size_t i = 0; i < count; ++i) {
        const LampLight& lamp = view.lamps[i];
        // Stores the inverse square of the range, so 10 becomes 0.01. A range of 0 gives 0 instead
        // of a division by zero.
        uniforms.lightPlace[i] = {lamp.position, lamp.range > 0 ? 1 / (lamp.range * lamp.range) : 0};
        uniforms.lightAim[i] = {lamp.direction, lamp.outerCos};
        // The last value is one over the width of the cone's soft edge: cosines of 0.9 and 0.8
        // give 10. Equal cosines are held to 1000 by the lower limit.
        uniforms.lightColor[i] = {lamp.color, 1 / std::max(lamp.innerCos - lamp.outerCos, 0.001f)};
    }
    if (const auto& box = view.ambientBox; box && !view.flatAmbient) {
        uniforms.toVolume = box->fromWorld;
        uniforms.volumeAbove = box->above.WithAlpha(1).ToLinear();
        uniforms.volumeBelow = box->below.WithAlpha(box->sunShare).ToLinear();
    }
}

int CountTriangles(const std::vector<const WorldFlat*>& inWorld, const std::vector<const FlatDrawList*>& overlays) {
    size_t indices = 0;
    for (const WorldFlat* flat : inWorld) indices += flat->list->indices.size();
    for (const FlatDrawList* list : overlays) indices += list->indices.size();
    return static_cast<int>(indices / 3);
}

void Clear(Vec4 color) {
    // Clearing obeys the depth mask, which the sky and blended materials switch off, so without
    // this the old depth would remain.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

// The passes hold references to m_device and m_meshes, which must stay declared before them.
// OpenGL objects are created here, so a context must already be current.
Pipeline::Pipeline() : m_noise(PaintNoiseTexture()) {
    // Lets through what lies exactly at the cleared depth of 1, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
}

void Pipeline::DrawSky(const SceneView& view) {
    const ShaderProgram* program = m_device.BeginScreenPass("sky.frag");
    if (!program) return;
    // The reciprocals give half the view's extent at distance 1: a projection[1][1] of 2 reaches
    // 0.5 up and down. The transposed rotation then turns the result from view space to world
    // space.
    const Vec3 spread{1 / view.projection[0][0], 1 / view.projection[1][1], 1};
    program->Set("u_toDirection", glm::scale(Mat4{glm::transpose(Mat3{view.view})}, spread));
    glEnable(GL_DEPTH_TEST);
    // The sky is tested against the opaque meshes but writes no depth, so blended meshes drawn
    // later are still compared with the opaque ones.
    glDepthMask(GL_FALSE);
    m_device.DrawScreen();
}

void Pipeline::DrawScene(const SceneView& view, const FrameTarget& picture, RenderQuality quality,
                         int canvasTriangles) {
    const int trianglesBefore = m_device.stats.triangles;
    // Must come before the shadow and colour passes, which could otherwise reuse indices of
    // scenery that has gone.
    m_meshes.Scenery().ForgetBefore(view.firstStillId);
    ViewUniforms uniforms{.viewProjection = view.ViewProjection(), .eye = {view.eye, view.time}};
    DescribeWeather(view, uniforms);
    DescribeLamps(view, uniforms);
    if (!view.flatAmbient) m_shadows.Update(view, quality, uniforms);

    // Binds after the shadow update, so that the picture is the target whatever that pass had
    // bound.
    picture.Bind();
    Clear(view.background.value_or(Color::Black()).ToLinear());
    m_device.SetView(uniforms);
    m_shadows.BindMaps();
    BindTexture(UNIT_NOISE, GpuTexture::Of(*m_noise));

    // The difference is the number of triangles that the shadow update added to the count.
    const DrawList list = ListVisible(view, quality, m_device.stats.triangles - trianglesBefore, canvasTriangles);
    // This is a binary search, so the list must hold all items up to SKY_QUEUE before the later
    // ones.
    const auto afterSky =
        std::ranges::partition_point(list, [](const DrawItem& item) { return item.material->queue <= SKY_QUEUE; });
    std::string lighting = quality != RenderQuality::Low ? "SOFT_SHADOWS" : "";
    // The leading space separates the defines: a skinned mesh with both ends up with "SKINNED
    // SOFT_SHADOWS LAMPS".
    if (!view.lamps.empty()) lighting += " LAMPS";
    m_meshes.DrawColor({list.begin(), afterSky}, lighting);
    if (!view.background) DrawSky(view);
    m_meshes.DrawColor({afterSky, list.end()}, lighting);
}

void Pipeline::Finish(const FrameTarget& picture, const std::string& defines, float vignette) {
    const ShaderProgram* program = m_device.BeginScreenPass("finish.frag", defines);
    if (!program) return;
    BindTexture(UNIT_MAIN, picture.TextureId());
    program->Set("u_finish", Vec4{1.0f / Vec2{picture.Size()}, BLOOM_STRENGTH, vignette});
    m_device.DrawScreen();
}

void Pipeline::DrawToScreen(const SceneView* view, const FlatFrame& flats, DrawMode mode) {
    m_device.isRehearsal = mode == DrawMode::Rehearsal;
    const RenderSettings& settings = RenderSettings::Current();
    const IVec2 size = flats.screenSize;
    // Set before anything is drawn, because GpuTexture::Of() applies it to each mipmapped texture
    // as it is used.
    GpuTexture::s_skippedLevels = settings.skippedTextureLevels;

    std::string effects;
    if (view) {
        // Compares the requested sample count, not the one the target got. If 8 were reduced to 4,
        // comparing with 4 would rebuild the picture every frame.
        if (m_picture.Size() != size || m_pictureSamples != settings.samples) {
            m_picture = FrameTarget::ColorAndDepth(size, PictureFormat(), settings.samples);
            m_pictureSamples = settings.samples;
        }
        const std::vector<const WorldFlat*> inWorld = FlatPass::InView(flats.world, *view);
        DrawScene(*view, m_picture, settings.quality, CountTriangles(inWorld, flats.overlays));
        m_flats.DrawWorld(inWorld, *view);
        // Bloom and Finish() read the picture's texture, so the samples must be resolved first,
        // after the last drawing into it.
        m_picture.Resolve();
        // Edges are smoothed in the final pass when multisampling has not already done it.
        if (settings.samples <= 1 && settings.quality != RenderQuality::Low) effects += "SMOOTH_EDGES ";
        if (settings.bloom && m_device.hasFloatTargets) {
            BindTexture(UNIT_SECOND, m_bloom.Spread(m_picture));
            effects += "BLOOM";
        }
    }

    // Framebuffer 0 is the window's own. The clear below also covers the case where there is no
    // view or Finish() has no program.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    Clear({0, 0, 0, 1});
    if (view) Finish(m_picture, effects, VIGNETTE);
    m_flats.DrawOverlays(flats);
    m_device.isRehearsal = false;
}

void Pipeline::DrawToTexture(const SceneView& view, RenderTexture& texture) {
    const IVec2 size{texture.Width(), texture.Height()};
    const FrameTarget picture = FrameTarget::ColorAndDepth(size, PictureFormat(), texture.Samples());
    DrawScene(view, picture, RenderSettings::Current().quality);
    picture.Resolve();
    // This target borrows the texture, so its framebuffer goes at the end of the call and the
    // texture stays.
    const FrameTarget result = FrameTarget::Into(GpuTexture::Of(texture), size);
    result.Bind();
    Finish(picture, "SEE_THROUGH", 0);
}

} // namespace pimlet
