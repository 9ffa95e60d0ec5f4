// The local player's camera. It orbits the avatar or looks through its eyes, and pulls in before whatever is in the
// way. The avatar's character makes it and drives it; disabling it leaves the camera to somebody else.
#pragma once

#include <limits>
#include <optional>

#include "engine/scene/component.h"

namespace pimlet {

class Camera;
class Collider;
class NetworkedThirdPersonCharacter;
struct QueryFilter;

class ThirdPersonCameraController : public Component {
public:
    enum class ViewType { THIRD_PERSON, FIRST_PERSON };
    static constexpr int VIEW_TYPE_COUNT = 2;

    // Takes the place of the pivot's height, as for a small disguise.
    std::optional<float> PivotHeightOverride;

    void Describe(Fields& fields) override;

    void Follow(SceneObject& target, NetworkedThirdPersonCharacter& character);
    void AddIgnoredCollider(Collider& collider);
    // True for a collider that the camera passes through.
    bool Filter(const Collider& collider) const;

    // A frame's work: reads the player's look, zoom and view input, then places the camera.
    void FollowInput();
    void UpdatePose(bool viewSwitched);

    void ResetBehindCharacter();
    void ResetInFrontOfCharacter(float pitch);
    // Eases from where the camera is now into wherever it should be. A duration of 0 cancels a blend.
    void BeginBlend(float duration);

    ViewType View() const { return m_currentView; }
    void SwitchView();
    float Yaw() const { return m_yaw; }
    float Pitch() const { return m_pitch; }
    void AddYawInput(float degrees) { m_yaw = Repeat(m_yaw + degrees, 360); }
    void AddPitchInput(float degrees);

    // The plain ones take a mouse's movement, the others a stick's tilt.
    void Turn(float value) { AddYawInput(value * m_mouseHorizontalSensitivity); }
    void TurnAtRate(float value);
    void LookUp(float value) { AddPitchInput(value * m_mouseVerticalSensitivity); }
    void LookUpAtRate(float value);
    void ZoomAtRate(float notches);
    void ZoomAtRateController(float value);

private:
    static constexpr float PROBE_CAPSULE_MARGIN = 0.03f;
    static constexpr float MIN_PROBE_RADIUS = 0.05f;

    struct Blend {
        Vec3 fromPosition;
        Quat fromRotation;
        float duration = 0;
        float time = 0;
    };

    void OnCreate() override;

    bool IsFirstPerson() const { return m_currentView == ViewType::FIRST_PERSON; }
    void SetView(ViewType view);
    void SetPitch(float pitch);
    void Zoom(float amount);
    void ReadLookInput();
    void SteerCharacterRotation();
    void UpdateCameraPosition(bool viewSwitched);
    Vec3 DesiredPivot(bool viewSwitched);
    Vec3 WithRoomToBackAway(Vec3 pivot, Vec3 center) const;
    float ProbeRadius() const;
    void FitNearPlane(float probeRadius);
    float SweptDistance(Vec3 from, Vec3 direction, float distance, const QueryFilter& filter) const;
    float FreeDistance(Vec3 from, Vec3 direction, float distance) const;
    void KeepAvatarOutOfTheWay();
    bool IsAvatarBetweenCameraAndPivot() const;
    float BeforeLeaves(Vec3 from, Vec3 direction, float distance) const;
    float OutsideThinThings(Vec3 from, Vec3 direction, float distance) const;
    void ApplyBlend();

    float m_followDistance = 5;
    float m_followMinDistance = 0;
    float m_followMaxDistance = 10;
    Vec3 m_followOffset;
    Vec3 m_followOffsetFirstPerson;
    Vec3 m_followOffsetFirstPersonCrouch;
    float m_followOffsetSmoothTime = 0.1f;
    float m_lookRate = 45;
    float m_zoomRate = 1;
    bool m_invertLook = true;
    float m_mouseHorizontalSensitivity = 1;
    float m_mouseVerticalSensitivity = 1;
    float m_mouseZoomSensitivity = 1;
    float m_controllerHorizontalSensitivity = 0.5f;
    float m_controllerVerticalSensitivity = 0.5f;
    float m_controllerZoomSensitivity = 1;
    bool m_clampPitchRotation = true;
    float m_minPitchAngle = -80;
    float m_maxPitchAngle = 80;
    float m_restPitch = 0; // how far it looks down from behind the character, to see over its head
    LayerMask m_cameraCollisionFilter = LayerMask::Of({});
    float m_cameraRadius = 0.2f;
    ViewType m_defaultView = ViewType::THIRD_PERSON;
    float m_smoothTimeThirdPerson = 0.3f;
    float m_smoothTimeFirstPerson = 0;
    float m_hideCharacterDistance = 0.5f;
    float m_lowestHeight = -std::numeric_limits<float>::infinity(); // the world's height that it never goes below

    Ref<SceneObject> m_follow;
    Ref<NetworkedThirdPersonCharacter> m_character;
    Ref<Camera> m_camera;
    std::vector<Ref<Collider>> m_ignoredColliders;
    ViewType m_currentView = ViewType::THIRD_PERSON;
    float m_yaw = 0;
    float m_pitch = 0;
    float m_defaultNearClipPlane = 0;
    float m_savedDistance = 0;
    float m_currentFollowDistance = 0;
    float m_distanceVelocity = 0;
    Vec3 m_currentWorldOffset;
    Vec3 m_offsetVelocity;
    Vec3 m_lastPivot{0};
    bool m_isAvatarHidden = false; // for being in the way
    Blend m_blend;
};

} // namespace pimlet
