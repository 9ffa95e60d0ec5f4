/*
 * Reads the owner's input once per frame and passes it to the character as movement, jump, crouch,
 * sprint and emote requests. SelectEmote runs first because Read takes the number that it leaves
 * on the character. HandlePropAnchor then edits the input before Apply hands it on, so a press
 * spent on the anchor does not also cause a jump. When a menu blocks input or the component is
 * disabled, LetGo applies an empty input instead.
 */
#include "avatar/movement/player_controller.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/world/interaction/interaction_manager.h"
#include "core/catalogues/emote_data.h"
#include "core/game_manager.h"
#include "engine/base/application.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr std::pair<Key, int32_t> EmoteKeys[] = {{Key::Digit1, 1}, {Key::Digit2, 2}, {Key::Digit3, 3},
                                                 {Key::Digit4, 4}, {Key::Digit5, 5}, {Key::Digit6, 13}};
constexpr std::pair<const char*, int32_t> EmoteShortcuts[] = {
    {"EmoteShortcutUp", 5}, {"EmoteShortcutDown", 9}, {"EmoteShortcutLeft", 13}, {"EmoteShortcutRight", 14}};

int32_t PressedEmote(int32_t lastPlayed) {
    // The keys are read past the action map, which would have kept quiet for a digit typed into the chat.
    for (const auto& [key, number] : EmoteKeys) {
        if (Input::Pressed(key) && !Input::HasTextFocus()) return number;
    }
    for (const auto& [action, number] : EmoteShortcuts) {
        if (Input::Pressed(action)) return number;
    }
    return Input::Pressed(Action::Emote) ? lastPlayed : 0;
}

bool IsFreshlyHeld(bool held, bool& heldOver) {
    // The mark lasts as long as the button stays down. Held with the mark set gives false; the
    // first read after release clears the mark, and the next press gives true. A mark set while
    // the button was up is cleared at the next read.
    heldOver = heldOver && held;
    return held && !heldOver;
}

} // namespace

void PlayerController::Describe(Fields& fields) {
    fields("analogDeadZone", m_analogDeadZone)("analogRunTilt", m_analogRunTilt);
}

void PlayerController::OnCreate() {
    m_character = Object().Get<NetworkedThirdPersonCharacter>();
}

// A menu locks the controls before a frame could see that input is blocked.
void PlayerController::OnDisable() {
    if (IsOwner() && m_character) LetGo();
}

void PlayerController::OnStartClient() {
    if (IsOwner()) m_character->InitOwner();
}

void PlayerController::OnStopClient() {
    if (IsOwner()) m_character->CleanupOwner();
}

void PlayerController::OnUpdate() {
    // Input first: a dedicated server has none, and would otherwise look up every avatar's owner in every frame.
    if (!Input::IsReady() || !IsOwner()) return;
    if (UIManager::IsGameplayInputBlocked()) return LetGo();
    SelectEmote();
    InputData input = Read();
    HandlePropAnchor(input);
    Apply(input);
}

void PlayerController::LetGo() {
    // Both are marked without asking what is held, since the next Read drops the mark of a button
    // that is up.
    m_jumpHeldFromMenu = m_crouchHeldFromMenu = true;
    // Empty input also ends a jump, crouch or sprint in progress, which would otherwise go on
    // behind the menu.
    Apply({});
}

void PlayerController::SelectEmote() {
    const int32_t number = PressedEmote(m_character->LastEmotePlayed);
    if (number == 0) return;
    m_character->SelectedEmoteInput = number;
    // A new emote cannot start while another is playing, so a cancelable one is stopped before the
    // request is made.
    if (m_character->IsPlayingCancelableEmote()) m_character->StopEmoting();
}

PlayerController::InputData PlayerController::Read() {
    InputData input{.jump = IsFreshlyHeld(Input::Held(Action::Jump), m_jumpHeldFromMenu),
                    .crouch = IsFreshlyHeld(Input::Held(Action::Crouch), m_crouchHeldFromMenu),
                    .sprint = Input::Held(Action::Sprint),
                    .sprintAmount = 1,
                    .selectedEmote = std::exchange(m_character->SelectedEmoteInput, 0)};

    const Vec2 axes = Input::Axis2D(Action::Horizontal, Action::Vertical);
    if (m_character->IsSuperSaiyan()) {
        // In flight, jump and crouch mean up and down, and are already part of the direction here.
        input.moveDirection = m_character->GetSuperSaiyanDirection(axes, input.jump, input.crouch);
    } else {
        const float cameraYaw = m_character->CameraObject() ? m_character->CameraObject()->Yaw() : 0;
        // Only the camera's yaw counts, so looking down does not slow the walk. Normalizing gives
        // a diagonal the same length as a straight move, but loses the stick's tilt, which
        // ApplyAnalog puts back.
        input.moveDirection = Normalized(FromYaw(cameraYaw) * Vec3(axes.x, 0, axes.y));
    }

    // A stick that is tilted is read as a stick, whatever was touched last, and only its own tilt sets the pace: a
    // key's full 1 would sprint.
    const auto axesOf = [](ControllerType controller) {
        return Input::Axis2D(Action::Horizontal, Action::Vertical, controller);
    };
    const Vec2 stick = axesOf(ControllerType::Joystick), touchStick = axesOf(ControllerType::Touch);
    const float tilt = std::min(glm::length(stick + touchStick), 1.0f);
    // Keys held for moving keep their own pace beside a drifting stick, and one pushed on to a sprint still sprints.
    if (axesOf(ControllerType::Keyboard) != Vec2(0)) {
        // Beside held keys the stick can only add a sprint. With the default run tilt of 0.75, a
        // tilt of 0.9 gives an amount of 0.15 / 0.25 = 0.6.
        if (const float stickSprint = InverseLerp(m_analogRunTilt, 1, tilt); !input.sprint && stickSprint > 0) {
            input.sprint = true;
            input.sprintAmount = stickSprint;
        }
        return input;
    }
    const bool isStickTilted = glm::length(stick) > m_analogDeadZone;
    if (Application::IsMobile() || Input::LastActiveController() == ControllerType::Joystick || isStickTilted) {
        ApplyAnalog(input, tilt);
    }
    return input;
}

// The first part of a stick's way speeds up to a run, and the rest to a sprint.
void PlayerController::ApplyAnalog(InputData& input, float tilt) const {
    const bool isPushed = tilt > m_analogDeadZone;
    // With the default 0.1 and 0.75, a tilt of 0.425 gives half the walking pace and no sprint,
    // and 0.875 gives a sprint amount of 0.5. The sprint button takes any tilt beyond the dead
    // zone to full pace.
    const float walkScale = input.sprint && isPushed ? 1 : InverseLerp(m_analogDeadZone, m_analogRunTilt, tilt);
    const bool isClimbing = m_character->IsSuperSaiyan() && (input.jump || input.crouch);
    // A climb is left unscaled, because a stick at rest would scale the upward or downward part to
    // zero as well.
    if (!isClimbing) input.moveDirection *= walkScale;
    input.sprintAmount = input.sprint ? 1 : InverseLerp(m_analogRunTilt, 1, tilt);
    input.sprint = input.sprintAmount > 0;
}

void PlayerController::HandlePropAnchor(InputData& input) {
    const bool interact = Input::Pressed(INTERACT_ACTION) && InteractionManager::IsInteractUnclaimed();
    const bool jumpPressed = input.jump && Input::Pressed(Action::Jump);
    const bool wasAnchored = m_character->IsPropAnchored();
    // An anchored prop is released by a fresh jump press or by interact; anchoring takes interact
    // alone, and only where CanPropAnchor agrees.
    if (wasAnchored ? jumpPressed || interact : interact && m_character->CanPropAnchor()) {
        m_character->SetPropAnchored(!wasAnchored);
        // The jump that released the prop is marked as used, so holding it on does not jump as
        // well. A release by interact leaves no mark.
        if (wasAnchored) m_jumpHeldFromAnchor = jumpPressed;
        m_character->Pimlet()->NotifyActivity();
    }

    input.jump = IsFreshlyHeld(input.jump, m_jumpHeldFromAnchor);
    // Asked again, since the anchor may have changed just above. A chosen emote is left in the
    // input, as a prop may emote while it hangs, and with no direction it does not cancel that
    // emote by moving.
    if (m_character->IsPropAnchored()) {
        input.jump = false;
        input.moveDirection = {};
    }
}

void PlayerController::Apply(const InputData& input) {
    NetworkedThirdPersonCharacter& character = *m_character;
    // In admin flight both buttons were already spent on the direction, so neither jumps nor
    // crouches.
    const bool isOnFoot = !character.IsSuperSaiyan();
    character.SetMovementDirection(input.moveDirection);
    (input.jump && isOnFoot) ? character.Jump() : character.StopJumping();
    (input.crouch && isOnFoot) ? character.Crouch() : character.StopCrouching();
    character.SetSprintAmount(input.sprintAmount);
    input.sprint ? character.Sprint() : character.StopSprinting();
    if (input.selectedEmote >= 1) StartEmote(input.selectedEmote);
}

void PlayerController::StartEmote(int32_t number) {
    const auto& emotes = GameManager::Instance()->EmoteDataList().Emotes;
    // Only the upper end is checked, because Apply lets through numbers from 1 up. The last valid
    // number equals the size of the list.
    if (number > std::ssize(emotes)) return Log::Warning("Emote {} does not exist ({} emotes)", number, emotes.size());
    m_character->StartEmoting(number, emotes[number - 1].Cancelable);
}

} // namespace pimlet
