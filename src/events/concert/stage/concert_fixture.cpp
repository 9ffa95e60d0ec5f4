/*
 * Drives one stage light: where it points, and the colour and strength of its beam, lens and real
 * light. Init records the resting pose, scale and brightness that later calls work from, so it
 * must run before the others. AimDirection just stores a target; Tick moves towards it, by yoke
 * and head on a moving head or by swinging the beam otherwise. SetOutput works apart from the
 * motion and skips beam, lens and width changes too small to see.
 */
#include "events/concert/stage/concert_fixture.h"

#include "engine/content/fields.h"
#include "events/concert/stage/own_material.h"
#include "ui/settings/graphics_quality.h"

namespace pimlet {
namespace {

// Smaller changes than these cannot be seen, and are not written.
constexpr float COLOR_STEP = 0.002f, BRIGHTNESS_STEP = 0.0005f, WIDTH_STEP = 0.002f;

bool LooksAlike(Color a, Color b) {
    const Color gap = a - b;
    return std::max({std::abs(gap.r), std::abs(gap.g), std::abs(gap.b), std::abs(gap.a)}) < COLOR_STEP;
}

// Limiting how far ahead the target may lie also limits the speed: at 100 degrees a second and a
// smooth time of 0.2, the target is at most 20 degrees off. The velocity must be kept between
// frames. Angles are not wrapped here, so the target has to be given on the same turn as the
// start.
float FollowAngle(float from, float to, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    const float reach = maxSpeed * smoothTime;
    return SmoothDamp(from, std::clamp(to, from - reach, from + reach), velocity, smoothTime, deltaTime);
}

Vec3 TurnTowards(Vec3 from, Vec3 to, float maxDegrees) {
    return RotateTowards(Quat{}, FromToRotation(from, to), maxDegrees) * from;
}

} // namespace

void ConcertFixture::Describe(Fields& fields) {
    fields("group", m_group)("yoke", m_yoke)("head", m_head)("panRange", m_panRange)("tiltRange", m_tiltRange);
    fields("maxPanSpeed", m_maxPanSpeed)("maxTiltSpeed", m_maxTiltSpeed)("smoothTime", m_smoothTime);
    fields("maxDeviation", m_maxDeviation).Required("beam", m_beam)("beamRenderers", m_beamRenderers);
    fields("lens", m_lens)("lensIntensity", m_lensIntensity)("lensOffColor", m_lensOffColor)("light", m_light);
}

void ConcertFixture::Init() {
    // A second run would take the current pose and brightness for the resting ones, so it does
    // nothing.
    if (std::exchange(m_initialized, true)) return;
    m_currentDirection = m_targetDirection = BeamDirection();
    // Kept in the fixture's own frame, so the home direction follows when the fixture is turned.
    m_homeLocalDirection = Normalized(Object().ToLocalDirection(BeamDirection()));
    m_homeBeamRotation = m_beam->LocalRotation();
    m_baseScale = m_beam->LocalScale();
    if (IsMovingHead()) {
        m_pose = {NormalizeAngle(ToEuler(m_yoke->LocalRotation()).y),
                  NormalizeAngle(ToEuler(m_head->LocalRotation()).x)};
    }

    for (const Ref<Renderer>& renderer : m_beamRenderers) {
        const MaterialPtr material = GiveOwnMaterial(*renderer);
        // The brightness is read before the dimmer has touched it, as it becomes the full value
        // that the dimmer scales.
        m_beamParts.push_back({renderer, material, material->GetFloat("_Brightness")});
    }
    if (m_lens) m_lensMaterial = GiveOwnMaterial(*m_lens);
    if (m_light) m_lightIntensity = m_light->intensity;
    // This comes last because it uses the beam parts and the lens material gathered above.
    SetOn(false);
}

Vec3 ConcertFixture::HomeDirection() const {
    if (IsMovingHead()) return Object().ToWorldDirection(m_homeLocalDirection);
    return m_beam->Parent()->ToWorldDirection(m_homeBeamRotation * FORWARD);
}

void ConcertFixture::SetOn(bool on) {
    m_isOn = on;
    ShowBeamAndLight();
    if (!on) WriteLens(m_lensOffColor);
}

void ConcertFixture::AimDirection(Vec3 direction) {
    // A direction with almost no length cannot be normalised, so the previous target stays.
    if (LengthSq(direction) > 1e-6f) m_targetDirection = glm::normalize(direction);
}

void ConcertFixture::SetOutput(Color color, float dimmer, float width) {
    m_dimmer = std::max(0.0f, dimmer);
    ShowBeamAndLight();
    if (IsLit()) {
        WriteBeam(color);
        WriteLight(color);
    }
    // The width is compared with the one last written, not last asked for, so a slow drift still
    // shows once it adds up. Scaling from the base keeps widths from multiplying.
    if (std::abs(width - m_lastWidth) > WIDTH_STEP) {
        m_beam->SetLocalScale(m_baseScale * width);
        m_lastWidth = width;
    }
    if (m_isOn) WriteLens(Lerp(m_lensOffColor, color * m_lensIntensity, m_dimmer));
}

void ConcertFixture::ShowBeamAndLight() {
    for (const BeamPart& part : m_beamParts) part.renderer->SetEnabled(IsLit());
    if (m_light) m_light->SetEnabled(IsLit() && GraphicsQuality::ConcertRealtimeLights());
}

void ConcertFixture::WriteBeam(Color color) {
    // Decided once before the loop, since m_lastColor is overwritten at once and all parts must
    // get the same answer.
    const bool isNewColor = !LooksAlike(color, m_lastColor);
    if (isNewColor) m_lastColor = color;
    for (BeamPart& part : m_beamParts) {
        if (isNewColor) part.material->SetColor("_Color", color);
        const float brightness = part.fullBrightness * m_dimmer;
        if (std::abs(brightness - part.lastBrightness) <= BRIGHTNESS_STEP) continue;
        part.material->SetFloat("_Brightness", brightness);
        part.lastBrightness = brightness;
    }
}

void ConcertFixture::WriteLens(Color color) {
    if (!m_lensMaterial || LooksAlike(color, m_lastLensColor)) return;
    m_lensMaterial->SetColor("_BaseColor", color);
    m_lastLensColor = color;
}

void ConcertFixture::WriteLight(Color color) {
    if (!m_light) return;
    // Splits the colour into a tint with a peak of 1 and a strength. A colour of 1.6, 0.8, 0.4
    // becomes 1, 0.5, 0.25 with its strength held to 1.5; a dimmer of 0.25 then halves that. The
    // floor of 0.001 avoids dividing by zero on black.
    const float peak = std::max({color.r, color.g, color.b, 0.001f});
    m_light->color = color * (1 / peak);
    m_light->intensity = std::clamp(peak, 0.5f, 1.5f) * m_lightIntensity * std::sqrt(std::min(m_dimmer, 1.5f));
}

ConcertFixture::PanTilt ConcertFixture::ToPanTilt(Vec3 direction) const {
    // Tilt is measured from straight up, so 90 is level.
    const float tilt = Degrees(std::acos(std::clamp(direction.y, -1.0f, 1.0f)));
    const float pan = tilt < 1 ? m_pose.pan : YawOf(direction); // straight up, any pan will do
    const PanTilt ahead{ClosestAngle(pan, m_pose.pan), tilt};
    // Half a turn of pan with the tilt reversed points the same way. From pan 0 and tilt 30, a
    // target at yaw 170 and tilt 30 costs 170 degrees straight ahead, but 70 over the top, at pan
    // -10 and tilt -30.
    const PanTilt overTheTop{ClosestAngle(ahead.pan + 180, m_pose.pan), -tilt};

    const float maxPan = m_panRange / 2;
    const auto inRange = [&](PanTilt pose) { return std::abs(pose.pan) <= maxPan && tilt <= m_tiltRange; };
    const auto cost = [&](PanTilt pose) { return std::abs(pose.pan - m_pose.pan) + std::abs(pose.tilt - m_pose.tilt); };
    if (inRange(overTheTop) && (!inRange(ahead) || cost(overTheTop) < cost(ahead))) return overTheTop;
    // When neither pose is in range, the head stops at its limits, as near as the clamped pan and
    // tilt allow.
    return {std::clamp(ahead.pan, -maxPan, maxPan), std::min(tilt, m_tiltRange)};
}

void ConcertFixture::Tick(float deltaTime, float speedScale) {
    if (deltaTime <= 0) return;
    IsMovingHead() ? MoveHead(deltaTime, speedScale) : SwingBeam(deltaTime, speedScale);
}

void ConcertFixture::MoveHead(float deltaTime, float speedScale) {
    const PanTilt target = ToPanTilt(Object().ToLocalDirection(m_targetDirection));
    // The scale shortens the smoothing and raises the speed limit together. Its floor keeps a
    // scale of 0 from dividing by zero.
    const float smoothTime = m_smoothTime / std::max(0.1f, speedScale);
    m_pose.pan = FollowAngle(m_pose.pan, target.pan, m_velocity.pan, smoothTime, m_maxPanSpeed * speedScale, deltaTime);
    m_pose.tilt =
        FollowAngle(m_pose.tilt, target.tilt, m_velocity.tilt, smoothTime, m_maxTiltSpeed * speedScale, deltaTime);
    m_yoke->SetLocalRotation(FromYaw(m_pose.pan));
    m_head->SetLocalRotation(AngleAxis(m_pose.tilt, RIGHT));
}

void ConcertFixture::SwingBeam(float deltaTime, float speedScale) {
    // The beam may lean at most m_maxDeviation degrees from home, however far off the target is.
    const Vec3 goal = TurnTowards(HomeDirection(), m_targetDirection, m_maxDeviation);
    // The exponential makes the easing nearly independent of the frame rate. At 60 frames a second
    // and scale 1 it covers about a tenth of the gap, 3.8 of 40 degrees; with an m_maxPanSpeed of
    // 180 the limit below cuts that to 1.5.
    const float eased = AngleBetween(m_currentDirection, goal) * (1 - std::exp(-6 * deltaTime * speedScale));
    const float step = std::min(eased, 0.5f * m_maxPanSpeed * speedScale * deltaTime);
    m_currentDirection = Normalized(TurnTowards(m_currentDirection, goal, step));

    const Vec3 inParent = m_beam->Parent()->ToLocalDirection(m_currentDirection);
    // Built from the home rotation each time instead of added to the current one, so errors and
    // twist do not pile up over the frames.
    m_beam->SetLocalRotation(FromToRotation(m_homeBeamRotation * FORWARD, inParent) * m_homeBeamRotation);
}

} // namespace pimlet
