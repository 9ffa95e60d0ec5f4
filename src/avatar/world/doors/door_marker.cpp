/*
 * Takes the local avatar through a door behind a fade, and keeps a process-wide gate that lets one
 * journey run at a time. Walking in and interacting both lead to TryEnterTo, which takes the gate,
 * locks the controls, plays the effects and hands the fader its callbacks for arriving and
 * finishing. EndOtherTransition then starts the cooldown and unlocks the controls. Every
 * successful TryBeginOtherTransition must be paired with it, or the gate stays shut.
 */
#include "avatar/world/doors/door_marker.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "engine/audio/audio.h"
#include "engine/base/process_wide.h"
#include "engine/render/renderer.h"
#include "ui/overlays/screen_fader.h"

namespace pimlet {
namespace {

constexpr std::string_view FLASH_PROPERTY = "_Params";
constexpr float ARRIVAL_PITCH = 8;

// One field covers the journey, the other the pause after it. A journey that ends at 20 s with a
// cooldown of 1 keeps doors shut until 21 s, so an avatar set down in another door's trigger is
// not sent on at once.
struct TransitionGate {
    bool transitioning = false;
    double readyTime = 0;
};

ProcessWide<TransitionGate> s_gate;

void Arrive(NetworkedPimlet& pimlet, const SceneObject* destination, bool cameraInFront) {
    PimletUtils::TeleportTo(pimlet, destination);
    ThirdPersonCameraController* camera = pimlet.Character().CameraController();
    // Has to follow TeleportTo, which puts the camera behind the character.
    if (camera && cameraInFront) camera->ResetInFrontOfCharacter(ARRIVAL_PITCH);
}

} // namespace

void DoorMarker::TimedSound::Describe(Fields& fields) {
    fields("sound", Sound)("delay", Delay);
}

bool DoorMarker::CanStartTransition() {
    const ScreenFader* fader = ScreenFader::Instance();
    return !s_gate->transitioning && Clock::Time() >= s_gate->readyTime && !(fader && fader->IsFading());
}

bool DoorMarker::TryBeginOtherTransition() {
    if (!CanStartTransition()) return false;
    s_gate->transitioning = true;
    GameManager::Instance()->LockControls(true);
    return true;
}

void DoorMarker::EndOtherTransition(float cooldown) {
    // Ending twice does nothing; otherwise the second call would restart the cooldown and release
    // controls that somebody else may have locked.
    if (!s_gate->transitioning) return;
    *s_gate = {false, Clock::Time() + cooldown};
    GameManager::Instance()->LockControls(false);
}

void DoorMarker::Describe(Fields& fields) {
    fields("target", m_target)("customDestination", m_customDestination)("arrivalPoint", m_arrivalPoint);
    fields("enterMode", m_enterMode)("walkInSpeed", m_walkInSpeed)("cameraInFront", m_cameraInFront);
    fields("interactionPromptKey", m_interactionPromptKey)("interactionPrompt", m_interactionPrompt);
    fields("promptAnchor", m_promptAnchor)("enterSound", m_enterSound)("transitionSounds", m_transitionSounds);
    fields("fadeOutDuration", m_fadeOutDuration)("holdDuration", m_holdDuration)("fadeInDuration", m_fadeInDuration);
    fields("arrivalCooldown", m_arrivalCooldown)("flashRenderers", m_flashRenderers)("flashDuration", m_flashDuration);
}

void DoorMarker::OnCreate() {
    // Renderers listed in the content win; only an empty list is filled with those found in the
    // children.
    if (!m_flashRenderers.empty()) return;
    for (Renderer* renderer : Object().GetAllInChildren<Renderer>(Inactive::Include))
        m_flashRenderers.push_back(renderer);
}

SceneObject* DoorMarker::Destination() const {
    if (m_customDestination) return m_customDestination.Get();
    return m_target ? &m_target->ArrivalPoint() : nullptr;
}

std::string DoorMarker::InteractionPrompt() const {
    return L10n::Get(L10n::UI, m_interactionPromptKey, m_interactionPrompt);
}

void DoorMarker::Interact() {
    TryEnterTo(GameManager::LocalPimlet(), Destination());
}

void DoorMarker::OnTriggerEnter(Collider& other) {
    // For anything but the local avatar OwnedBehind gives null, which TryEnterTo turns away.
    if (m_enterMode == EnterMode::WalkIn) TryEnterTo(PimletUtils::OwnedBehind(other), Destination());
}

// The fade holds nothing of the door, which may be unloaded while the screen is black.
bool DoorMarker::TryEnterTo(NetworkedPimlet* pimlet, SceneObject* destination, std::function<bool()> isReady,
                            float timeout, std::function<void()> onTimeout) {
    // The gate comes last because asking for it also takes it: a null avatar or destination must
    // return before the controls are locked.
    if (!pimlet || !destination || !TryBeginOtherTransition()) return false;
    PlayEffects();
    // The door's forward points outwards, so its reverse walks the avatar into the door while the
    // screen darkens. TeleportTo clears this direction on arrival.
    pimlet->Character().SetMovementDirection(Normalized(Horizontal(-Object().Forward())) * m_walkInSpeed);

    const auto arrive = [traveller = Ref(pimlet), place = Ref(destination), cameraInFront = m_cameraInFront] {
        if (traveller && traveller->IsSpawned()) Arrive(*traveller, place.Get(), cameraInFront);
    };
    ScreenFader* fader = ScreenFader::Instance();
    if (!fader) {
        arrive();
        EndOtherTransition(m_arrivalCooldown);
        return true;
    }

    // The fader's colour is read before it turns black below, so that finish can restore it. The
    // cooldown is copied, too, so that finish does not need the door.
    const auto finish = [color = fader->GetColor(), cooldown = m_arrivalCooldown] {
        ScreenFader::Instance()->SetColor(color);
        EndOtherTransition(cooldown);
    };
    fader->SetColor(Color::Black());
    fader->FadeTransition({arrive, m_fadeOutDuration, m_fadeInDuration, m_holdDuration, finish, std::move(isReady),
                           timeout, std::move(onTimeout)});
    return true;
}

void DoorMarker::PlayEffects() {
    if (m_enterSound) Audio::PlayOneShot(m_enterSound, Object().Position());
    // The flash and the delayed sounds are tweens bound to this component, so a disabled door
    // plays just its entry sound.
    if (!IsActiveAndEnabled()) return;

    m_flash.Kill();
    // The flash fades as a square: full at the start, a quarter at half time, and 0 at the end,
    // where SetFlash removes the override.
    m_flash = Tween::Over(this, m_flashDuration, [this](float t) { SetFlash((1 - t) * (1 - t)); }).With(Ease::Linear);
    for (const TimedSound& timed : m_transitionSounds) {
        if (timed.Sound)
            Tween::After(this, std::max(timed.Delay, 0.0f), [sound = timed.Sound] { Audio::PlayOneShot(sound); });
    }
}

void DoorMarker::SetFlash(float intensity) {
    for (Ref<Renderer> renderer : m_flashRenderers) {
        if (!renderer || !renderer->GetMaterial()) continue;
        // Only y changes; the other components are copied from the material. The result goes to
        // this renderer's overrides, so the material keeps its own value and shows again once the
        // override is removed.
        Vec4 params = renderer->GetMaterial()->GetVector(FLASH_PROPERTY);
        params.y = intensity;
        intensity > 0 ? renderer->Overrides().SetVector(FLASH_PROPERTY, params)
                      : renderer->Overrides().Remove(FLASH_PROPERTY);
    }
}

} // namespace pimlet
