/*
 * Plays a solo timed race as a chain of routines: Interact starts Run, which awaits the intro, the
 * countdown and the clock, then pays out a win and cleans up. A static reference to the running
 * race keeps the other triggers closed meanwhile. Flags record what the run has taken from the
 * player, so that AbortRace can give it back if the avatar goes. The finish trigger reports
 * through OnFinishRace, which sets a flag that the clock loop and the payout read.
 */
#include "minigames/race/timed/race_trigger.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "core/mobile_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "minigames/race/displays/ui_race.h"
#include "minigames/race/displays/ui_race_countdown.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/overlays/screen_fader.h"
#include "ui/overlays/ui_cinematic_overlay.h"

namespace pimlet {

namespace {

constexpr float SKIP_FADE_OUT = 0.2f, SKIP_FADE_IN = 0.3f;
constexpr float RESULT_PAUSE = 2;

} // namespace

void RaceTrigger::Describe(Fields& fields) {
    fields.Required("achievementId", m_achievementId)("raceDuration", m_raceDuration)("promptAnchor", m_promptAnchor);
    fields.Required("finishLine", m_finishLine).Required("playerStartPosition", m_playerStartPosition);
    fields("countdownReference", m_countdownReference)("successReference", m_successReference);
    fields.Required("cameraPositionTarget", m_cameraPositionTarget)
        .Required("cameraLookAtTarget", m_cameraLookAtTarget);
    fields("cameraMoveDuration", m_cameraMoveDuration)("cameraEase", m_cameraEase);
    fields("cameraBlendBackDuration", m_cameraBlendBackDuration)("waitDuration", m_waitDuration);
}

void RaceTrigger::OnEnable() {
    UnstuckService::Register(*this);
    RichPresenceManager::Register(this);
}

void RaceTrigger::OnDisable() {
    UnstuckService::Unregister(*this);
    RichPresenceManager::Unregister(this);
}

void RaceTrigger::OnUpdate() {
    if (IsInProgress() && !(m_racePimlet && m_racePimlet->IsSpawned())) AbortRace();
}

bool RaceTrigger::CanInteract() const {
    // During a race only its own trigger answers, and only from "GO!" on; using it then starts the
    // race over.
    return !s_currentRace || (IsInProgress() && m_raceCancellable);
}

void RaceTrigger::Interact() {
    if (!CanInteract() || !GameManager::LocalPimlet()) return;
    StopAllRoutines();
    // StopRace is enough here, without AbortRace: a restart is possible only after "GO!", when the
    // camera, input and controls have already been given back.
    if (IsInProgress()) StopRace();
    StartRoutine(Run());
}

std::string RaceTrigger::InteractionPrompt() const {
    return L10n::Get(L10n::UI, "prompt.participate");
}

bool RaceTrigger::TryUnstuck(NetworkedPimlet& pimlet) {
    if (IsInProgress()) PimletUtils::TeleportWithFade(pimlet, m_playerStartPosition.Get());
    return IsInProgress();
}

std::optional<RichPresence> RaceTrigger::TryGetPresence(const NetworkedPimlet&) const {
    if (!IsInProgress()) return std::nullopt;
    const int number = m_achievementId == AchievementId::RACE1 ? 1 : m_achievementId == AchievementId::RACE2 ? 2 : 3;
    return RichPresence{RichPresenceSituation::SoloRace, number};
}

// The finish line stays active through the pause after the race, so the check for time left
// refuses a crossing that comes too late, and m_raceFinished keeps a second crossing from playing
// the sound again.
void RaceTrigger::OnFinishRace() {
    // The finish is on show from the fly-over on, but only counts after "GO!".
    if (!m_raceCancellable || m_raceFinished || m_timeLeft <= 0) return;
    Audio::PlayOneShot(m_successReference);
    m_raceFinished = true;
}

ThirdPersonCameraController& RaceTrigger::RacerCamera() const {
    return *m_racePimlet->Character().CameraController();
}

Routine RaceTrigger::Run() {
    s_currentRace = this;
    m_racePimlet = GameManager::LocalPimlet();
    m_raceFinished = false;
    m_finishLine->SetActive(true);

    co_await PlayIntro();
    co_await CountDown();
    co_await RaceTheClock();
    co_await Seconds(RESULT_PAUSE);
    // PayOut uses m_racePimlet, which StopRace clears, so it has to go first.
    if (m_raceFinished) PayOut();
    StopRace();
}

Routine RaceTrigger::PlayIntro() {
    RacerCamera().SetEnabled(false);
    SetPlayerInputEnabled(false);
    LockControls(true);
    const Ref<UICinematicOverlay> overlay = UICinematicOverlay::Instance();
    if (overlay) overlay->Show(/*skippable=*/true);

    RoutineHandle flyOver = StartRoutine(FlyOver());
    while (flyOver.IsRunning() && !(overlay && overlay->SkipRequested())) co_await NextFrame();
    // A fly-over still running after the loop means that the player asked to skip; without an
    // overlay it plays to its end.
    const bool isSkipped = flyOver.IsRunning();
    if (isSkipped) {
        flyOver.Stop();
        m_cameraTween.Kill();
        // Noted before the fade is awaited, so that an abort halfway through still lifts the
        // black.
        m_fadedToBlack = ScreenFader::Instance();
        if (m_fadedToBlack) {
            const Tween fade = ScreenFader::Instance()->FadeToBlack(SKIP_FADE_OUT);
            co_await fade;
        }
        // A skip may come before FlyOver has placed the avatar at the start, so it is done here as
        // well.
        PimletUtils::TeleportTo(*m_racePimlet, m_playerStartPosition.Get());
    }

    if (overlay) overlay->Hide();
    RacerCamera().SetEnabled(true);
    if (!isSkipped) RacerCamera().BeginBlend(m_cameraBlendBackDuration);
    // Clearing the flag in the same step keeps a later AbortRace from lifting the fade a second
    // time.
    if (std::exchange(m_fadedToBlack, false)) ScreenFader::Instance()->FadeFromBlack(SKIP_FADE_IN);
    SetPlayerInputEnabled(true);
}

Routine RaceTrigger::FlyOver() {
    const Ref<SceneObject> camera = &RacerCamera().Object();
    const Vec3 from = camera->Position(), to = m_cameraPositionTarget->Position();
    const Quat fromRotation = camera->Rotation(), toRotation = LookRotation(m_cameraLookAtTarget->Position() - to);
    // The poses are captured by value, since the tween is separate from this routine and may
    // outlast its locals.
    m_cameraTween = Tween::Over(camera.Get(), m_cameraMoveDuration, [=](float t) {
        camera->SetPose(Lerp(from, to, t), Slerp(fromRotation, toRotation, t));
    });
    m_cameraTween.With(m_cameraEase);
    co_await m_cameraTween;

    // The avatar is moved while the camera rests at its target. By default the fly-over lasts 3.5
    // + 3 = 6.5 seconds.
    PimletUtils::TeleportTo(*m_racePimlet, m_playerStartPosition.Get());
    co_await Seconds(m_waitDuration);
}

Routine RaceTrigger::CountDown() {
    // The default 20 seconds become 28 on mobile. They do not run down until RaceTheClock.
    m_timeLeft = m_raceDuration + (MobileManager::IsMobilePlatform() ? MOBILE_EXTRA_TIME : 0);
    if (UIRace* panel = UIRace::Find()) panel->Show(L10n::Get(L10n::UI, "race.timed_objective"), m_timeLeft);
    Audio::PlayOneShot(m_countdownReference, m_racePimlet->Object().Position());
    co_await UIRaceCountdown::CountFromThree();
    if (auto* countdown = UIRaceCountdown::Instance()) countdown->ShowGo();
    LockControls(false);
    m_raceCancellable = true;
}

Routine RaceTrigger::RaceTheClock() {
    while (m_timeLeft > 0 && !m_raceFinished) {
        // Held at 0: with 0.01 seconds left and a frame of 0.02, the panel gets 0 and not -0.01.
        // From then on OnFinishRace takes no finish, so the race is lost.
        m_timeLeft = std::max(m_timeLeft - Clock::DeltaTime(), 0.0f);
        if (UIRace* panel = UIRace::Find()) panel->UpdateTimer(m_timeLeft);
        co_await NextFrame();
    }
}

void RaceTrigger::PayOut() {
    if (!m_racePimlet->IsAchievementUnlocked(m_achievementId)) return m_racePimlet->UnlockAchievement(m_achievementId);
    m_racePimlet->AddMiniGamePoints(REPEAT_WIN_POINTS);
    UIChatLog::Post(L10n::Format(L10n::UI, "race.finished_points", REPEAT_WIN_POINTS));
}

void RaceTrigger::SetPlayerInputEnabled(bool enabled) {
    // Noted before the mobile branch returns, as AbortRace relies on it on every platform.
    m_inputDisabled = !enabled;
    if (MobileManager::IsMobilePlatform()) {
        if (UiHudPage* hud = UiHudPage::Find()) hud->ShowMobileHud(enabled);
        return;
    }
    for (const auto controller : {ControllerType::Keyboard, ControllerType::Mouse, ControllerType::Joystick}) {
        Input::SetMapsEnabled(controller, enabled);
    }
}

void RaceTrigger::LockControls(bool locked) {
    m_controlsLocked = locked;
    GameManager::Instance()->LockControls(locked);
}

void RaceTrigger::StopRace() {
    if (UIRace* panel = UIRace::Find()) panel->Hide();
    if (auto* countdown = UIRaceCountdown::Instance()) countdown->Hide();
    m_finishLine->SetActive(false);
    m_racePimlet = nullptr;
    // The flags are only cleared here, and what they stand for is not given back; a caller that
    // still holds something must return it first, as AbortRace does.
    m_raceCancellable = m_inputDisabled = m_controlsLocked = m_fadedToBlack = false;
    s_currentRace = nullptr;
}

void RaceTrigger::AbortRace() {
    // The routines stop first, so that no later step of Run can take anything from the player
    // during the clean-up.
    StopAllRoutines();
    m_cameraTween.Kill();
    if (auto* overlay = UICinematicOverlay::Instance()) overlay->Hide();
    if (m_fadedToBlack) ScreenFader::Instance()->FadeFromBlack(SKIP_FADE_IN);
    if (m_inputDisabled) SetPlayerInputEnabled(true);
    if (m_controlsLocked) LockControls(false);
    StopRace();
}

void RaceFinishTrigger::Describe(Fields& fields) {
    // OnAvatarEnter uses m_race without a null check, so it is a required field.
    fields.Required("race", m_race);
}

} // namespace pimlet
