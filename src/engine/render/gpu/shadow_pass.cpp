/*
 * Renders depth maps from the sun and the lamps, and a blurred map of heights seen from above.
 * Update drives it all: it bakes the scenery's maps again if IsStale says so, then draws the
 * lamps' and the moving casters' maps, writing the matching matrices and scales into the uniforms.
 * Every map's geometry goes through DrawCasters. What was baked, and for which eye, sun and
 * quality, is remembered in m_baked, which later frames compare against. BindMaps comes after
 * Update, since Update may replace the targets.
 */
#include "engine/render/gpu/shadow_pass.h"

#include <utility>

#include "engine/render/gpu/gpu_texture.h"

namespace pimlet {
namespace {

struct MapSizes {
    int still;
    int moving; // zero for none
    int heights;
};

// Indexed by RenderQuality, so the rows must follow the order of that enum.
constexpr MapSizes MAP_SIZES[] = {{2048, 0, 768}, {4096, 1024, 1024}, {4096, 2048, 1024}};

constexpr float STILL_REACH = 150;
constexpr float MOVING_REACH = 22;
constexpr float MOVING_SOFTNESS = 0.04f;
// The height map reaches 150 to each side, so when the eye has gone 50 sideways about 100 are
// still covered ahead of it.
constexpr float REBAKE_DISTANCE = 50;
constexpr float SUN_DEPTH = 260;   // casters count from this far either side of the map's middle
constexpr float HEIGHT_SPAN = 120; // and from this far above and below it in the height map
constexpr int LAMP_MAP_SIZE = 768;
constexpr float WIDEST_LAMP_SHADOW = 150;
constexpr float CONTACT_DARKNESS = 0.52f;

// The map moves by whole texels only, or every shadow's edge would crawl as the camera does.
Mat4 SunViewProjection(Vec3 center, Vec3 toSun, float reach, int size) {
    // A rotation alone, without a position: the grid that the middle is rounded to stays fixed in
    // the world while the camera moves.
    const Mat4 view = glm::mat4_cast(glm::inverse(LookRotation(-toSun)));
    // With a reach of 22 and 2048 texels, one texel is 44 / 2048, about 0.02 units.
    const float texel = 2 * reach / size;
    const Vec3 middle = glm::round(Vec3{view * Vec4{center, 1}} / texel) * texel;
    return glm::ortho(middle.x - reach, middle.x + reach, middle.y - reach, middle.y + reach, middle.z - SUN_DEPTH,
                      middle.z + SUN_DEPTH) *
           view;
}

Mat4 ToTexture(const Mat4& viewProjection) {
    // Halves and then adds a half, which takes clip space's -1 to 1 into the 0 to 1 of texture
    // coordinates and stored depth.
    return Compose(Vec3{0.5f}, Quat{}, Vec3{0.5f}) * viewProjection;
}

} // namespace

// The one-texel targets put off the cost of full maps until something needs them. DrawLampShadows
// recognises an unused lamp map by this size.
ShadowPass::ShadowPass(Device& device, MeshPass& meshes)
    : m_device(device),
      m_meshes(meshes),
      m_still(FrameTarget::Depth(1, true)),
      m_moving(FrameTarget::Depth(1, true)),
      m_lamps(FrameTarget::Depth(1, true)) {}

void ShadowPass::DrawCasters(const SceneView& view, const FrameTarget& target, const Mat4& viewProjection,
                             Casters casters, std::optional<IVec2> lampCorner) {
    target.Bind();
    if (lampCorner) {
        glViewport(lampCorner->x, lampCorner->y, LAMP_MAP_SIZE, LAMP_MAP_SIZE);
        // glClear ignores the viewport but obeys the scissor. Without it, clearing one lamp's
        // quarter would wipe those already drawn.
        glScissor(lampCorner->x, lampCorner->y, LAMP_MAP_SIZE, LAMP_MAP_SIZE);
        glEnable(GL_SCISSOR_TEST);
    }
    // A depth clear does nothing while depth writes are off, as an earlier pass may have left
    // them.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_device.SetView({.viewProjection = viewProjection});
    m_meshes.DrawDepth(ListCasters(view, viewProjection, casters));
}

bool ShadowPass::IsStale(const SceneView& view, RenderQuality quality) const {
    // The empty check has to stay first, since the others read m_baked. Distance is measured from
    // the baked eye and not the center: an eye at height 100 has its center at height 0, and would
    // count as stale every frame.
    return !m_baked || m_baked->quality != quality || m_baked->sceneryVersion != view.sceneryVersion ||
           m_baked->toSun != view.weather.toSun || glm::distance(m_baked->eye, view.eye) > REBAKE_DISTANCE;
}

void ShadowPass::BakeHeights(const SceneView& view, int size) {
    const Mat4 fromAbove = glm::ortho(-STILL_REACH, STILL_REACH, -STILL_REACH, STILL_REACH, -HEIGHT_SPAN, HEIGHT_SPAN) *
                           glm::inverse(Compose(m_baked->center, FromEuler(90, 0, 0), Vec3{1}));
    const FrameTarget depths = FrameTarget::Depth(size, false);
    DrawCasters(view, depths, fromAbove, Casters::Scenery);

    const FrameTarget halfBlurred = FrameTarget::Color({size, size}, GL_R16F);
    m_heights = FrameTarget::Color({size, size}, GL_R16F);
    const ShaderProgram* blur = m_device.BeginScreenPass("heights.frag");
    if (!blur) return;
    const float step = 1.0f / size;
    halfBlurred.Bind();
    BindTexture(UNIT_MAIN, depths.TextureId());
    // The last two numbers are a scale and an offset from depth to height: 0 gives 120, 0.5 gives
    // 0 and 1 gives -120, relative to the center.
    blur->Set("u_blur", Vec4{step, 0, -2 * HEIGHT_SPAN, HEIGHT_SPAN});
    m_device.DrawScreen();
    m_heights.Bind();
    BindTexture(UNIT_MAIN, halfBlurred.TextureId());
    // The second direction of the blur. The values are heights by now, so scale 1 and offset 0
    // leave them as they are.
    blur->Set("u_blur", Vec4{0, step, 1, 0});
    m_device.DrawScreen();
}

void ShadowPass::Bake(const SceneView& view, RenderQuality quality) {
    const MapSizes& sizes = MAP_SIZES[static_cast<int>(quality)];
    if (m_still.Size().x != sizes.still) m_still = FrameTarget::Depth(sizes.still, true);

    // Heights are kept as half floats from the middle, so it stays at ground level unless the camera is far from it.
    const float texel = 2 * STILL_REACH / sizes.heights;
    // With a vertical step of 240, any eye height under 120 rounds to 0. Higher up the step is 50,
    // so 130 gives 150.
    const Vec3 grid{texel, std::abs(view.eye.y) < HEIGHT_SPAN ? 2 * HEIGHT_SPAN : REBAKE_DISTANCE, texel};
    // Must be set before the drawing below, because BakeHeights reads the center from it.
    m_baked = {glm::round(view.eye / grid) * grid, view.eye, view.weather.toSun, view.sceneryVersion, quality};
    m_stillViewProjection = SunViewProjection(m_baked->center, view.weather.toSun, STILL_REACH, sizes.still);

    const RenderStats before = m_device.stats;
    const bool wasRehearsal = std::exchange(m_device.isRehearsal, false); // later frames rely on these maps
    DrawCasters(view, m_still, m_stillViewProjection, Casters::Scenery);
    if (m_device.hasFloatTargets) BakeHeights(view, sizes.heights);
    m_device.isRehearsal = wasRehearsal;
    // Takes the bake out of the frame's own counts: if triangles went from 1000 to 51000, 1000 is
    // put back and 50000 goes into the third field.
    m_device.stats = {before.draws, before.triangles, m_device.stats.triangles - before.triangles};
}

// Each lamp has a quarter of one map.
void ShadowPass::DrawLampShadows(const SceneView& view, ViewUniforms& uniforms) {
    for (size_t i = 0; i < std::min(view.lamps.size(), ViewUniforms::MAX_SHADOWED_LIGHTS); ++i) {
        const LampLight& lamp = view.lamps[i];
        if (lamp.shadowStrength <= 0) continue;
        if (m_lamps.Size().x == 1) m_lamps = FrameTarget::Depth(2 * LAMP_MAP_SIZE, true);
        // outerCos belongs to half the cone, hence the doubling. The cap keeps the angle clear of
        // 180 degrees, where a perspective projection breaks down.
        const float cone = std::min(2 * std::acos(lamp.outerCos), Radians(WIDEST_LAMP_SHADOW));
        const Mat4 viewProjection =
            glm::perspective(cone, 1.0f, lamp.shadowNearPlane, lamp.range) *
            glm::inverse(Compose(lamp.position, FromToRotation(FORWARD, lamp.direction), Vec3{1}));
        // Lamps 0 to 3 land on (0,0), (1,0), (0,1) and (1,1). A fifth would fall outside the map,
        // so MAX_SHADOWED_LIGHTS must not exceed four.
        const IVec2 quarter{i % 2, i / 2};
        DrawCasters(view, m_lamps, viewProjection, Casters::All, quarter * LAMP_MAP_SIZE);
        // Read from the right: first to 0 to 1, then halved and shifted into the quarter. Lamp 3
        // ends up between 0.5 and 1 on both axes.
        uniforms.toLightShadow[i] =
            Compose({Vec2{quarter} * 0.5f, 0}, Quat{}, {0.5f, 0.5f, 1}) * ToTexture(viewProjection);
        uniforms.lightShadow[i] = {lamp.shadowStrength, lamp.softShadows ? 0.4f / LAMP_MAP_SIZE : 0, 0, 0};
    }
}

void ShadowPass::Update(const SceneView& view, RenderQuality quality, ViewUniforms& uniforms) {
    if (IsStale(view, quality)) Bake(view, quality);
    const Vec3 center = m_baked->center;
    uniforms.toStillShadow = ToTexture(m_stillViewProjection);
    uniforms.shadow.x = 1.0f / m_still.Size().x;
    uniforms.toSun.w = center.y;
    // The map's lowest corner, then one over its width of 300: a point at the center is 150 from
    // the corner and reads at 0.5.
    uniforms.heightMap = {center.x - STILL_REACH, center.z - STILL_REACH, 0.5f / STILL_REACH,
                          m_device.hasFloatTargets ? CONTACT_DARKNESS : 0};

    const int size = MAP_SIZES[static_cast<int>(quality)].moving;
    // Without a moving map there are no lamp shadows either, and their uniforms stay as the caller
    // filled them.
    if (size == 0) return;
    DrawLampShadows(view, uniforms);
    if (m_moving.Size().x != size) m_moving = FrameTarget::Depth(size, true);
    const Mat4 viewProjection =
        SunViewProjection(view.eye + view.forward * (MOVING_REACH * 0.7f), view.weather.toSun, MOVING_REACH, size);
    DrawCasters(view, m_moving, viewProjection, Casters::Moving);
    uniforms.toMovingShadow = ToTexture(viewProjection);
    uniforms.shadow.y = MOVING_SOFTNESS / (2 * MOVING_REACH);
}

void ShadowPass::BindMaps() const {
    BindTexture(UNIT_STILL_SHADOW, m_still.TextureId());
    BindTexture(UNIT_MOVING_SHADOW, m_moving.TextureId());
    BindTexture(UNIT_LAMP_SHADOW, m_lamps.TextureId());
    BindTexture(UNIT_HEIGHTS, m_heights.TextureId());
}

} // namespace pimlet
