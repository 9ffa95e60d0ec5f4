// A race against the clock, run wholly on the player's own client: a fly-over of the course, a countdown, and a fixed
// time in which to reach the finish. The first win unlocks its achievement, and each later one gives a point.
#pragma once

#include "avatar/teleport/unstuck_service.h"
#include "avatar/world/interaction/interactable.h"
#include "avatar/world/triggers/avatar_trigger.h"
#include "core/achievement_id.h"
#include "core/presence/rich_presence_situation.h"
#include "engine/audio/sound_event.h"
#include "engine/scene/tween.h"

namespace pimlet {

class ThirdPersonCameraController;

class RaceTrigger : public Component, public IInteractable, public IUnstuckContext, public IRichPresenceSource {
public:
    static constexpr int16_t REPEAT_WIN_POINTS = 1;
    static constexpr float MOBILE_EXTRA_TIME = 8;

    void Describe(Fields& fields) override;

    bool CanInteract() const override;
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

    bool TryUnstuck(NetworkedPimlet& pimlet) override;
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet&) const override;

    void OnFinishRace();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool IsInProgress() const { return s_currentRace.Get() == this; }
    ThirdPersonCameraController& RacerCamera() const;

    Routine Run();
    Routine PlayIntro();
    Routine FlyOver();
    Routine CountDown();
    Routine RaceTheClock();
    void PayOut();

    void SetPlayerInputEnabled(bool enabled);
    void LockControls(bool locked);
    void StopRace();
    // Also gives back whatever the run has taken from the player.
    void AbortRace();

    // Only one runs at a time.
    static inline Ref<RaceTrigger> s_currentRace;

    AchievementId m_achievementId = AchievementId::RACE1;
    float m_raceDuration = 20;
    Ref<SceneObject> m_finishLine; // active only during a run, with whatever marks the way
    Ref<SceneObject> m_playerStartPosition, m_promptAnchor;
    SoundEvent m_countdownReference, m_successReference;
    Ref<SceneObject> m_cameraPositionTarget, m_cameraLookAtTarget;
    float m_cameraMoveDuration = 3.5f;
    Ease m_cameraEase = Ease::InOutSine;
    float m_cameraBlendBackDuration = 1;
    float m_waitDuration = 3;

    Ref<NetworkedPimlet> m_racePimlet;
    Tween m_cameraTween;
    float m_timeLeft = 0;
    bool m_raceCancellable = false; // from "GO!" until the result
    bool m_raceFinished = false;
    bool m_inputDisabled = false;
    bool m_controlsLocked = false;
    bool m_fadedToBlack = false;
};

// The finish of a timed race.
class RaceFinishTrigger : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnAvatarEnter(NetworkedPimlet&) override { m_race->OnFinishRace(); }

    Ref<RaceTrigger> m_race;
};

} // namespace pimlet
