/*
 * Gathers the avatar's body, the camera's aim and the state of the kick button once a frame and
 * hands them to the FootballKicker, whose answer is the touch to make. An avatar that is missing
 * or beyond the pitch's margin goes through Leave instead, which cancels the kick and clears both
 * flags.
 */
#include "minigames/football/football_local_player.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/player_controller.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/base/clock.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "minigames/football/football_pitch.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr float MIN_LOFT = 2;

FootballKicker::Button ReadKickButton(const NetworkedPimlet& avatar) {
    using enum FootballKicker::Button;
    constexpr const char* ACTION = FootballLocalPlayer::INTERACT_ACTION;
    // Blocked input comes first and is reported as Taken, which the kicker can tell apart from a
    // button that was let go.
    if (UIManager::IsGameplayInputBlocked()) return Taken;
    if (!avatar.Controller().IsEnabled() || avatar.Character().IsDisabled()) return Up;

    // The mouse counts only while the cursor is locked, so a click on a free cursor does not kick.
    const bool hasMouse = !MobileManager::IsMobilePlatform() && GameManager::Instance()->IsCursorLocked();
    // Pressed is tested before Held, because a button is usually also held in the frame it goes
    // down and the press would be lost.
    if (Input::Pressed(ACTION) || (hasMouse && Input::Pressed(MouseButton::Left))) return Pressed;
    return Input::Held(ACTION) || (hasMouse && Input::Held(MouseButton::Left)) ? Held : Up;
}

} // namespace

void FootballLocalPlayer::Describe(Fields& fields) {
    fields("baseLoft", m_baseLoft)("neutralCameraPitch", m_neutralCameraPitch);
    fields("loftPerDegree", m_loftPerDegree)("maxLoft", m_maxLoft);
}

std::optional<FootballPlay> FootballLocalPlayer::Update(const FootballPitch& pitch, const NetworkedPimlet* avatar,
                                                        const FootballBallState& ball, bool isLocked) {
    if (!avatar || !pitch.IsNear(avatar->Object().Position(), PITCH_MARGIN)) {
        Leave();
        return std::nullopt;
    }
    const FootballPlayerBody body = pitch.MakeBody(avatar->Character());
    m_isOnPitch = true;
    // A charge under way keeps the button on screen even if the ball leaves the charging range, so
    // the player can still finish the kick.
    m_wantsTouchButton =
        MobileManager::IsMobilePlatform() && !isLocked && (IsCharging() || FootballKicker::IsInChargeRange(body, ball));
    return m_kicker.Update(pitch.Arena(), {.time = Clock::Time(),
                                           .body = body,
                                           .ball = ball,
                                           .aim = GetKickAim(pitch, avatar->Character()),
                                           .button = ReadKickButton(*avatar),
                                           .isLocked = isLocked});
}

void FootballLocalPlayer::Leave() {
    m_kicker.Cancel();
    m_isOnPitch = m_wantsTouchButton = false;
}

float FootballLocalPlayer::Charge01() const {
    return m_kicker.Charge01(Clock::Time());
}

FootballAim FootballLocalPlayer::GetKickAim(const FootballPitch& pitch, const Character& character) const {
    const Ref<SceneObject> camera = character.CameraObject();
    const Vec3 view = (camera ? *camera : character.Object()).Forward();
    const Vec3 level = Horizontal(pitch.DirectionToLocal(view));
    // Rounding can push the component just past 1, where asin gives NaN, hence the clamp.
    const float tilt = Degrees(std::asin(std::clamp(view.y, -1.0f, 1.0f)));
    // With the default fields, a level camera gives 4 + 12 * 0.9 = 14.8 degrees. Tilted 12 down it
    // gives 4, and 30 up gives 41.8, which is cut to 40.
    const float loft = m_baseLoft + (tilt + m_neutralCameraPitch) * m_loftPerDegree;
    // A camera looking almost straight up or down has no usable heading, so the avatar's own is
    // taken. The lower limit is applied last and wins even over a smaller m_maxLoft.
    return {LengthSq(level) < 1e-4f ? pitch.DirectionToLocal(character.Object().Forward()) : level,
            std::max(std::min(loft, m_maxLoft), MIN_LOFT)};
}

} // namespace pimlet
