// How an avatar moves: a character that also emotes, sits, hangs in the air as a prop, flies for an administrator and
// gets a free jump when wedged. Only the side that controls the avatar simulates it. The owner's has the camera.
#pragma once

#include "avatar/movement/emoting_character.h"
#include "avatar/movement/wedge_detector.h"
#include "engine/content/object_template.h"
#include "engine/content/resources.h"

namespace pimlet {

class Animator;
class MeshRenderer;
class NetworkedPimlet;
class PimletAudio;
class PimletSkin;
class ThirdPersonCameraController;
struct EmoteData;
struct EmoteDataList;

class NetworkedThirdPersonCharacter : public EmotingCharacter {
public:
    // The emote asked for in this frame, which the PlayerController takes. Emotes are numbered from 1.
    int32_t SelectedEmoteInput = 0;
    int32_t LastEmotePlayed = 1;
    const EmoteData* EmoteDataUsed = nullptr;

    Signal<> SittingChanged;
    Signal<float> Simulated; // after each step, with its length

    void Describe(Fields& fields) override;

    void InitOwner();
    void CleanupOwner();
    void Simulate(float deltaTime) override;

    // These are found on and under the avatar's object. The camera exists only for the owner.
    NetworkedPimlet* Pimlet() const;
    PimletAudio* Audio() const;
    PimletSkin* Skin() const;
    Animator* GetAnimator() const;
    MeshRenderer* ModelRenderer() const;
    ThirdPersonCameraController* CameraController() const;

    void StartEmoting(int32_t emoteNumber, bool cancelable) override;
    void StopEmoting() override;
    bool IsPlayingCancelableEmote() const;
    bool IsSitting() const { return m_isSitting; }
    float SittingHeight() const { return m_sittingHeight; }
    // Put down where she has no room to stand, she crouches, as when she stands up from a seat under a low ceiling.
    // She stands again once there is room.
    void CrouchUnlessStandingFits();

    // A disguised avatar may stop in mid-fall.
    bool CanPropAnchor() const;
    bool IsPropAnchored() const { return m_isPropAnchored; }
    void SetPropAnchored(bool anchored);

    // An administrator's flight.
    void SetSuperSaiyan(bool enable, bool noClip);
    bool IsSuperSaiyan() const { return m_isSuperSaiyan; }
    bool IsNoClip() const { return m_isNoClip; }
    Vec3 GetSuperSaiyanDirection(Vec2 moveAxis, bool ascend, bool descend) const;

    // How far from run to sprint speed a sprint goes.
    float SprintAmount() const { return m_sprintAmount; }
    void SetSprintAmount(float amount) { m_sprintAmount = Clamp01(amount); }
    float GetRunSpeed() const;
    float GetSprintSpeed() const;
    float GetMaxSpeed() const override;
    float GetHeight() const override;

    bool CanJump() const override;
    bool HasRescueJump() const { return m_wedge.IsWedged(); }

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    // The camera moves before whatever turns to face it.
    int StepOrder() const override { return -10; }

    void UpdateRotation(float deltaTime) override;
    void Flying(Vec3 desiredVelocity, float deltaTime) override;
    void OnMovementModeChanged(MovementMode previous, int previousCustom) override;
    void OnJumped() override { m_wedge.Clear(); }
    bool HasFootingToEmote() const override { return IsGrounded() || m_isPropAnchored; }
    void OnEmoteStarted() override;

    bool IsDisguised() const;
    bool IsInAdminFlight() const { return m_isSuperSaiyan && IsFlying(); }
    void Anchor();
    void DropOutOfFlight();
    void SetNoClip(bool noClip);
    void StopEmoteAnimation();
    void SetSitting(bool sitting);
    void UpdateStuckDetection(float deltaTime);

    ObjectTemplate m_cameraControllerTemplate;
    Ref<SceneObject> m_modelToFollow;
    Resource<EmoteDataList> m_emoteDataList;
    float m_sittingHeight = 1;
    float m_superSaiyanSpeed = 20;
    float m_superSaiyanSprintModifier = 2.5f;
    float m_superSaiyanResponsiveness = 6;

    Ref<PimletSkin> m_skin;
    Ref<Animator> m_animator;
    Ref<ThirdPersonCameraController> m_cameraController;
    WedgeDetector m_wedge;
    float m_sprintAmount = 1;
    bool m_isSuperSaiyan = false;
    bool m_isNoClip = false;
    bool m_isPropAnchored = false;
    bool m_isSitting = false;
};

} // namespace pimlet
