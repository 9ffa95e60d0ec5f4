#include "avatar/movement/third_person_camera_controller.h"

#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "core/camera_settings.h"
#include "core/game_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr float PROBE_BACK_STEP = 0.002f;
constexpr float MIN_PIVOT_REACH = 0.001f;
// A wheel's notch comes in a single frame, and must zoom as far in a short frame as in a long one.
constexpr float NOTCH_TIME = 1.0f / 60;

} // namespace

void ThirdPersonCameraController::Describe(Fields& fields) {
    fields("followDistance", m_followDistance)("followMinDistance", m_followMinDistance);
    fields("followMaxDistance", m_followMaxDistance)("followOffset", m_followOffset);
    fields("followOffsetFirstPerson", m_followOffsetFirstPerson);
    fields("followOffsetFirstPersonCrouch", m_followOffsetFirstPersonCrouch);
    fields("followOffsetSmoothTime", m_followOffsetSmoothTime);
    fields("lookRate", m_lookRate)("zoomRate", m_zoomRate)("invertLook", m_invertLook);
    fields("mouseHorizontalSensitivity", m_mouseHorizontalSensitivity);
    fields("mouseVerticalSensitivity", m_mouseVerticalSensitivity)("mouseZoomSensitivity", m_mouseZoomSensitivity);
    fields("controllerHorizontalSensitivity", m_controllerHorizontalSensitivity);
    fields("controllerVerticalSensitivity", m_controllerVerticalSensitivity);
    fields("controllerZoomSensitivity", m_controllerZoomSensitivity);
    fields("clampPitchRotation", m_clampPitchRotation)("minPitchAngle", m_minPitchAngle);
    fields("maxPitchAngle", m_maxPitchAngle)("cameraCollisionFilter", m_cameraCollisionFilter);
    fields("cameraRadius", m_cameraRadius)("defaultView", m_defaultView);
    fields("smoothTimeThirdPerson", m_smoothTimeThirdPerson)("smoothTimeFirstPerson", m_smoothTimeFirstPerson);
    fields("hideCharacterDistance", m_hideCharacterDistance)("restPitch", m_restPitch);
    fields("lowestHeight", m_lowestHeight);
}

void ThirdPersonCameraController::OnCreate() {
    const Vec3 angles = ToEuler(Object().Rotation());
    m_yaw = angles.y;
    SetPitch(DeltaAngle(0, angles.x));
    m_camera = &Object().GetOrAdd<Camera>();
    m_defaultNearClipPlane = m_camera->NearClip();
    m_savedDistance = m_followDistance;
    SetView(m_defaultView);
    m_currentFollowDistance = m_followDistance;
}

void ThirdPersonCameraController::Follow(SceneObject& target, NetworkedThirdPersonCharacter& character) {
    m_follow = &target;
    m_character = &character;
}

void ThirdPersonCameraController::AddIgnoredCollider(Collider& collider) {
    m_ignoredColliders.push_back(&collider);
}

bool ThirdPersonCameraController::Filter(const Collider& collider) const {
    return std::ranges::any_of(m_ignoredColliders, [&](Ref<Collider> ignored) { return ignored.Get() == &collider; });
}

void ThirdPersonCameraController::FollowInput() {
    // While a menu or the emote wheel has the cursor, the mouse and the sticks are theirs.
    const bool hasInput = GameManager::IsInstanced() && GameManager::Instance()->IsCursorLocked();
    const bool switchesView = hasInput && Input::Pressed(Action::CameraSwitch);
    if (hasInput) ReadLookInput();
    if (switchesView) SwitchView();
    UpdatePose(switchesView);
}

// A stick turns the camera at a rate; the mouse and a finger move it by how far they went, whatever the frame rate.
void ThirdPersonCameraController::ReadLookInput() {
    const float sensitivity = CameraSettings::Sensitivity();
    const Vec2 flip{1, CameraSettings::InvertY() ? -1 : 1};
    const Vec2 stick = Input::Axis2D(Action::CameraHorizontal, Action::CameraVertical, ControllerType::Joystick);
    const Vec2 travel = Input::Axis2D(Action::CameraHorizontal, Action::CameraVertical) - stick;
    const Vec2 tilt = stick * sensitivity * flip, moved = travel * sensitivity * flip;
    TurnAtRate(tilt.x);
    LookUpAtRate(tilt.y);
    Turn(moved.x);
    LookUp(moved.y);

    const float triggers = Input::Axis(Action::CameraZoom, ControllerType::Joystick);
    ZoomAtRateController(triggers);
    ZoomAtRate(Input::Axis(Action::CameraZoom) - triggers);
}

void ThirdPersonCameraController::AddPitchInput(float degrees) {
    SetPitch(m_pitch + (m_invertLook ? -degrees : degrees));
}

void ThirdPersonCameraController::SetPitch(float pitch) {
    m_pitch = m_clampPitchRotation ? std::clamp(pitch, m_minPitchAngle, m_maxPitchAngle) : pitch;
}

void ThirdPersonCameraController::TurnAtRate(float value) {
    AddYawInput(value * m_controllerHorizontalSensitivity * m_lookRate * Clock::DeltaTime());
}

void ThirdPersonCameraController::LookUpAtRate(float value) {
    AddPitchInput(value * m_controllerVerticalSensitivity * m_lookRate * Clock::DeltaTime());
}

void ThirdPersonCameraController::ZoomAtRate(float notches) {
    Zoom(notches * m_mouseZoomSensitivity * NOTCH_TIME);
}

void ThirdPersonCameraController::ZoomAtRateController(float value) {
    Zoom(value * m_controllerZoomSensitivity * Clock::DeltaTime());
}

void ThirdPersonCameraController::Zoom(float amount) {
    if (IsFirstPerson()) return;
    m_followDistance = std::clamp(m_followDistance - amount * m_zoomRate, m_followMinDistance, m_followMaxDistance);
}

void ThirdPersonCameraController::SwitchView() {
    SetView(ViewType((int(m_currentView) + 1) % VIEW_TYPE_COUNT));
}

void ThirdPersonCameraController::SetView(ViewType view) {
    m_currentView = view;
    if (IsFirstPerson()) {
        m_savedDistance = std::exchange(m_followDistance, 0);
    } else {
        m_followDistance = std::clamp(m_savedDistance, m_followMinDistance, m_followMaxDistance);
    }
    if (!m_character || !m_character->Skin()) return;
    m_character->Skin()->SetModelVisible(!IsFirstPerson());
    m_character->Pimlet()->ApplyNameVisibility();
}

void ThirdPersonCameraController::ResetBehindCharacter() {
    const Vec3 angles = ToEuler(m_character->Mover().Rotation());
    m_yaw = angles.y;
    SetPitch(DeltaAngle(0, angles.x) + (IsFirstPerson() ? 0 : m_restPitch));
}

void ThirdPersonCameraController::ResetInFrontOfCharacter(float pitch) {
    m_yaw = Repeat(ToEuler(m_character->Mover().Rotation()).y + 180, 360);
    m_pitch = std::clamp(pitch, m_minPitchAngle, m_maxPitchAngle);
}

void ThirdPersonCameraController::BeginBlend(float duration) {
    m_blend = {Object().Position(), Object().Rotation(), std::max(duration, 0.0f)};
}

void ThirdPersonCameraController::UpdatePose(bool viewSwitched) {
    if (!m_follow || !m_character) return;
    SteerCharacterRotation();
    Object().SetRotation(FromEuler(m_pitch, m_yaw, 0));
    UpdateCameraPosition(viewSwitched);
    KeepAvatarOutOfTheWay();
    ApplyBlend();
}

void ThirdPersonCameraController::SteerCharacterRotation() {
    const bool looksAround = IsFirstPerson() && LengthSq(m_character->MovementDirection()) < 1e-10f;
    m_character->SetRotationMode(looksAround ? RotationMode::OrientToCameraView : RotationMode::OrientToMovement);
}

void ThirdPersonCameraController::UpdateCameraPosition(bool viewSwitched) {
    FitNearPlane(ProbeRadius());

    // The pivot may lie above the head, and so beyond a low ceiling.
    Vec3 pivot = DesiredPivot(viewSwitched);
    const Vec3 center = m_follow->Position() + UP * (m_character->Mover().Height() / 2);
    if (const float reach = glm::distance(center, pivot); reach >= MIN_PIVOT_REACH) {
        const Vec3 direction = (pivot - center) / reach;
        pivot = center + direction * FreeDistance(center, direction, reach);
    }
    pivot = WithRoomToBackAway(pivot, center);

    // The camera eases away from the avatar, but never into a wall or behind leaves, nor into a post that it may look
    // past.
    const Vec3 back = -Object().Forward();
    const float target =
        OutsideThinThings(pivot, back, BeforeLeaves(pivot, back, FreeDistance(pivot, back, m_followDistance)));
    const float smoothTime = IsFirstPerson() ? m_smoothTimeFirstPerson : m_smoothTimeThirdPerson;
    if (viewSwitched || target < m_currentFollowDistance) {
        m_currentFollowDistance = target;
        m_distanceVelocity = 0;
    } else {
        m_currentFollowDistance =
            SmoothDamp(m_currentFollowDistance, target, m_distanceVelocity, smoothTime, Clock::DeltaTime());
    }
    m_currentFollowDistance = std::clamp(m_currentFollowDistance, 0.0f, m_followMaxDistance);
    // Below the sea's surface there is nothing to see, so the camera stays above it while the avatar sinks.
    Vec3 position = pivot - Object().Forward() * m_currentFollowDistance;
    position.y = std::max(position.y, m_lowestHeight);
    Object().SetPosition(position);
    m_lastPivot = pivot;
}

// Close up, or looking up at it from the ground, the avatar would fill the screen.
void ThirdPersonCameraController::KeepAvatarOutOfTheWay() {
    PimletSkin* skin = m_character->Skin();
    if (!skin) return;
    const bool isTooClose =
        !IsFirstPerson() && (m_currentFollowDistance < m_hideCharacterDistance || IsAvatarBetweenCameraAndPivot());
    skin->SetModelShadowMode(isTooClose ? ShadowMode::ShadowsOnly : ShadowMode::On);
    if (std::exchange(m_isAvatarHidden, isTooClose) != isTooClose) m_character->Pimlet()->ApplyNameVisibility();
}

// A pivot within her, as under a low ceiling, is her: then only closeness hides her.
bool ThirdPersonCameraController::IsAvatarBetweenCameraAndPivot() const {
    constexpr int SAMPLES = 8;
    const CharacterMover& mover = m_character->Mover();
    const float radius = mover.Radius();
    const Vec3 bottom = mover.Position() + UP * radius;
    const Vec3 axis = UP * std::max(mover.Height() - 2 * radius, 0.0f);
    const auto isWithin = [&](Vec3 point) {
        const float along =
            std::clamp(glm::dot(point - bottom, axis) / std::max(glm::dot(axis, axis), 1e-6f), 0.0f, 1.0f);
        return glm::distance(point, bottom + axis * along) < radius;
    };
    if (isWithin(m_lastPivot)) return false;
    for (int sample = 0; sample < SAMPLES; ++sample) {
        if (isWithin(Lerp(Object().Position(), m_lastPivot, static_cast<float>(sample) / SAMPLES))) return true;
    }
    return false;
}

// Looking down on her, the camera rises as it backs away from the pivot. Under a low ceiling a pivot above her head
// leaves it no room to, and it would close onto her: the pivot comes down, as far as her middle, until the camera
// can back away at least as far as it may be drawn in.
Vec3 ThirdPersonCameraController::WithRoomToBackAway(Vec3 pivot, Vec3 center) const {
    const float rise = std::min(m_followDistance, m_followMinDistance) * -Object().Forward().y;
    if (IsFirstPerson() || rise <= 0 || pivot.y <= center.y) return pivot;
    const float lack = rise - FreeDistance(pivot, UP, rise);
    return pivot - UP * std::clamp(lack, 0.0f, pivot.y - center.y);
}

Vec3 ThirdPersonCameraController::DesiredPivot(bool viewSwitched) {
    Vec3 offset = m_followOffset;
    if (IsFirstPerson())
        offset = m_character->IsCrouching() ? m_followOffsetFirstPersonCrouch : m_followOffsetFirstPerson;
    offset.y = PivotHeightOverride.value_or(offset.y);

    if (IsFirstPerson() && !viewSwitched) {
        m_currentWorldOffset =
            SmoothDamp(m_currentWorldOffset, offset, m_offsetVelocity, m_followOffsetSmoothTime, Clock::DeltaTime());
    } else {
        m_currentWorldOffset = offset;
        m_offsetVelocity = {};
    }
    return m_follow->Position() + Horizontal(m_follow->Rotation() * m_currentWorldOffset) + UP * m_currentWorldOffset.y;
}

float ThirdPersonCameraController::ProbeRadius() const {
    return std::max(std::min(m_cameraRadius, m_character->Mover().Radius() - PROBE_CAPSULE_MARGIN), MIN_PROBE_RADIUS);
}

// With the near plane's corners inside the probe, no wall that stops the probe can cut the picture.
void ThirdPersonCameraController::FitNearPlane(float probeRadius) {
    const float slope = std::tan(Radians(m_camera->FieldOfView()) / 2), aspect = Camera::Aspect();
    const float fitting = probeRadius / std::sqrt(1 + slope * slope * (1 + aspect * aspect));
    m_camera->SetNearClip(std::min(m_defaultNearClipPlane, fitting));
}

// How far the camera's probe goes from there before it meets what the filter takes in.
float ThirdPersonCameraController::SweptDistance(Vec3 from, Vec3 direction, float distance,
                                                 const QueryFilter& filter) const {
    if (distance <= 0) return 0;
    const Solid probe = Solid::Sphere(from - direction * PROBE_BACK_STEP, ProbeRadius());
    const auto hit = Physics::Sweep(probe, direction, distance + PROBE_BACK_STEP, filter);
    return hit ? std::max(hit->distance - PROBE_BACK_STEP, 0.0f) : distance;
}

float ThirdPersonCameraController::FreeDistance(Vec3 from, Vec3 direction, float distance) const {
    return SweptDistance(
        from, direction, distance,
        {.layers = m_cameraCollisionFilter, .accept = [this](const Collider& c) { return !Filter(c); }});
}

// A tree's crown, a bush or a palm's fronds hide her as a wall would, so the camera comes in front of them. They are
// triggers that everybody walks through, and so no wall to the probe.
float ThirdPersonCameraController::BeforeLeaves(Vec3 from, Vec3 direction, float distance) const {
    return SweptDistance(
        from, direction, distance,
        {.layers = LayerMask::Named({"InvisibleWalls"}), .triggers = true, .accept = [this](const Collider& c) {
             return c.IsTrigger() && !Filter(c) && c.Object().Get<MeshRenderer>();
         }});
}

// Trunks and lamp posts are left out of the walls, so that the camera does not leap in front of every one that it
// passes behind. Inside one, though, it shows the bark from within: then it stops short of it after all.
float ThirdPersonCameraController::OutsideThinThings(Vec3 from, Vec3 direction, float distance) const {
    const QueryFilter thin{.layers = LayerMask::Named({"InvisibleWalls"}), .accept = [this](const Collider& c) {
                               return !Filter(c) && c.Object().Get<MeshRenderer>();
                           }};
    if (!Physics::AnyOverlap(Solid::Sphere(from + direction * distance, ProbeRadius()), thin)) return distance;
    return SweptDistance(from, direction, distance, thin);
}

void ThirdPersonCameraController::ApplyBlend() {
    if (m_blend.duration <= 0) return;
    m_blend.time += Clock::DeltaTime();
    const float share = SmoothStep(0, 1, m_blend.time / m_blend.duration);
    Object().SetPose(Lerp(m_blend.fromPosition, Object().Position(), share),
                     Slerp(m_blend.fromRotation, Object().Rotation(), share));
    if (m_blend.time >= m_blend.duration) m_blend = {};
}

} // namespace pimlet
