/*
 * Builds three widget groups in code when the component is created, and then drives them from the
 * current ball. OnUpdate follows the ball instance, fades the hint by the time spent on and off
 * the pitch, and fades and fills the power bar from the ball's charge. The goal banner runs apart
 * from this: the ball's GoalScored signal starts a tween sequence, which also switches the banner
 * off at its end. Fades use unscaled time, so the game's time scale does not affect them.
 */
#include "minigames/football/view/ui_football_hud.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "core/mobile_manager.h"
#include "engine/base/application.h"
#include "engine/base/clock.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/input/input.h"
#include "minigames/football/football_ball.h"
#include "minigames/football/football_pitch.h"

namespace pimlet {
namespace {

constexpr int CANVAS_ORDER = 90;
constexpr Color OUTLINE{0.06f, 0.05f, 0.16f, 1};
constexpr Color BAR_BACKGROUND{0.05f, 0.05f, 0.12f, 0.75f};
constexpr Color HALF_POWER{1, 0.85f, 0.3f, 1}, FULL_POWER{1, 0.35f, 0.2f, 1};

// Puts the widget's middle at an offset from one of its parent's points.
void Centre(Widget& widget, Align anchor, Vec2 offset, Vec2 size) {
    widget.Place(anchor, offset, size).pivot = {0.5f, 0.5f};
}

// The group starts fully transparent and lets the pointer through, so an overlay that covers part
// of the screen does not catch input meant for what is below.
CanvasGroup& AddHiddenGroup(SceneObject& parent, std::string name) {
    auto& group = Widget::Create(parent, std::move(name)).Object().Add<CanvasGroup>();
    group.alpha = 0;
    group.blocksPointer = false;
    return group;
}

Label& AddText(SceneObject& parent, std::string name, TextStyle style) {
    style.align = Align::Center;
    style.wrap = false;
    Label& label = Label::Create(parent, std::move(name), "", style);
    label.outline = 0.11f;
    label.outlineColor = OUTLINE;
    return label;
}

std::string GetHintText() {
    if (MobileManager::IsMobilePlatform()) return L10n::Get(L10n::UI, "football.hint_mobile");
    // The device is looked up when the hint is about to show, so a later change of controller
    // appears only with the next hint.
    const bool hasGamepad = Input::LastActiveController() == ControllerType::Joystick;
    const std::string control = L10n::Get(L10n::UI, hasGamepad ? "football.kick_gamepad" : "football.kick_keyboard");
    return L10n::Format(L10n::UI, "football.hint", control);
}

const char* PowerKey(float charge) {
    // Uses the rules' own limit, so the label changes at the charge where a kick turns from a pass
    // into a shot.
    if (charge < FootballTouch::SHOT_POWER) return "football.pass";
    // The margin below 1 keeps rounding from hiding the label for full power.
    return charge < 0.999f ? "football.shot" : "football.max";
}

std::string SubtitleOf(const FootballGoal& goal) {
    // Red's score comes before its name, so that the two numbers meet in the middle, as in "BLUE 2
    // -  1 RED".
    std::string score = fmt::format("<color=#{}>{} {}</color>  -  <color=#{}>{} {}</color>",
                                    FootballSides::BLUE.ToHex(), FootballSides::BlueName(), goal.blue,
                                    FootballSides::RED.ToHex(), goal.red, FootballSides::RedName());
    // Without a scorer's name there is nobody to credit, and the score stands alone.
    if (goal.scorerName.empty()) return score;
    return L10n::Format(L10n::UI, "football.scores_for", goal.ScorerText(), goal.GetScoringName()) + "\n" + score;
}

} // namespace

void UIFootballHud::Bootstrap() {
    // Calling this again while the overlay exists does nothing, and a headless application gets no
    // overlay.
    if (s_instance || Application::IsHeadless()) return;
    SceneObject& object = SceneObject::Create("UIFootballHud");
    object.KeepAcrossScenes();
    s_instance = &object.Add<UIFootballHud>();
}

void UIFootballHud::OnCreate() {
    Object().Add<Canvas>().order = CANVAS_ORDER;
    BuildHint();
    BuildPowerBar();
    BuildGoalBanner();
}

void UIFootballHud::OnUpdate() {
    // The ball can appear, be replaced or go away while the overlay lives on, so the binding is
    // compared on each update.
    if (m_ball.Get() != FootballBall::Instance()) Bind(FootballBall::Instance());
    // This is false without a ball, which is what lets UpdatePowerBar use m_ball unchecked while
    // charging.
    const bool isOnPitch = m_ball && m_ball->IsLocalPlayerOnPitch();
    UpdateHint(isOnPitch);
    UpdatePowerBar(isOnPitch && m_ball->IsCharging());
}

void UIFootballHud::BuildHint() {
    m_hintGroup = &AddHiddenGroup(Object(), "Hint");
    Centre(m_hintGroup->GetWidget(), Align::Bottom, {0, 95}, {1500, 44});
    m_hint = &AddText(m_hintGroup->Object(), "Text", {.size = 27, .bold = true});
    m_hint->color = Color::White().WithAlpha(0.92f);
}

void UIFootballHud::BuildPowerBar() {
    m_barGroup = &AddHiddenGroup(Object(), "PowerBar");
    Centre(m_barGroup->GetWidget(), Align::Bottom, {0, 160}, {440, 22});
    SceneObject& bar = m_barGroup->Object();
    Image::Create(bar, "Background", BAR_BACKGROUND, Image::ROUND).GetWidget().Stretch(Insets::All(4));
    m_barFill = &Image::Create(bar, "Fill", Color::White(), Image::ROUND);
    m_barLabel = &AddText(bar, "Label", {.size = 26, .bold = true});
    Centre(m_barLabel->GetWidget(), Align::Top, {0, 22}, {400, 34});
}

void UIFootballHud::BuildGoalBanner() {
    m_goalGroup = &AddHiddenGroup(Object(), "Goal");
    m_goalGroup->GetWidget().Place(Align::Top, {}, {1400, 420});
    SceneObject& banner = m_goalGroup->Object();
    m_goalTitle =
        &AddText(banner, "Title", {.font = Font::Heading, .size = 210, .minSize = 110, .bold = true, .italic = true});
    m_goalTitle->outline = 0.05f;
    Centre(m_goalTitle->GetWidget(), Align::Center, {0, 50}, {1400, 260});
    m_goalSubtitle = &AddText(banner, "Subtitle", {.size = 46, .bold = true});
    Centre(m_goalSubtitle->GetWidget(), Align::Center, {0, -120}, {1400, 130});
    // The banner stays inactive between goals; AnimateGoalBanner switches it on.
    banner.SetActive(false);
}

void UIFootballHud::Bind(FootballBall* ball) {
    // The old ball is disconnected before m_ball changes, as afterwards there would be no way to
    // reach it.
    if (m_ball) m_ball->GoalScored.Disconnect(this);
    m_ball = ball;
    if (ball) ball->GoalScored.Connect(this, &UIFootballHud::ShowGoal);
}

void UIFootballHud::UpdateHint(bool isOnPitch) {
    const double now = Clock::UnscaledTime();
    // The exchange runs only on the pitch, so the stored time is that of the last frame spent
    // there. Standing on the pitch keeps the gap tiny, and coming back after 5 seconds does not
    // rearm the hint, but after 21 it does. The initial -1000 makes the first arrival count as a
    // long absence.
    if (isOnPitch && now - std::exchange(m_lastOnPitchTime, now) > HINT_REARM_DELAY) {
        m_hint->SetText(GetHintText());
        m_hintShownAt = now;
    }
    const bool isShown = isOnPitch && now - m_hintShownAt < HINT_DURATION;
    // A full fade takes half a second either way.
    m_hintGroup->alpha = MoveTowards(m_hintGroup->alpha, isShown ? 1.0f : 0.0f, 2 * Clock::UnscaledDeltaTime());
}

void UIFootballHud::UpdatePowerBar(bool isCharging) {
    // The bar appears in a twelfth of a second and fades out in a quarter.
    const float fade = (isCharging ? 12.0f : -4.0f) * Clock::UnscaledDeltaTime();
    m_barGroup->alpha = Clamp01(m_barGroup->alpha + fade);
    // The fill and label keep their last values, so the bar fades out showing the charge at which
    // it ended.
    if (!isCharging) return;

    const float charge = m_ball->Charge01();
    // A sliver of 2% stays visible when the charge has only just begun.
    m_barFill->fillAmount = std::max(charge, 0.02f);
    // The two halves meet at HALF_POWER: a charge of 0.25 is midway from white to it, and 0.75
    // midway from it to FULL_POWER.
    m_barFill->color =
        charge < 0.5f ? Lerp(Color::White(), HALF_POWER, 2 * charge) : Lerp(HALF_POWER, FULL_POWER, 2 * charge - 1);
    m_barLabel->SetText(L10n::Get(L10n::UI, PowerKey(charge)));
}

void UIFootballHud::ShowGoal(const FootballGoal& goal) {
    const NetworkedPimlet* own = GameManager::LocalPimlet();
    // The signal reaches this overlay wherever the local player is, so those too far from the
    // pitch are left out here.
    if (!own || !m_ball->Pitch().IsNear(own->Object().Position(), GOAL_BANNER_RANGE)) return;
    m_goalTitle->SetText(goal.Title());
    m_goalTitle->color = goal.GetScoringColor();
    m_goalSubtitle->SetText(SubtitleOf(goal));
    AnimateGoalBanner();
}

void UIFootballHud::AnimateGoalBanner() {
    SceneObject& banner = m_goalGroup->Object();
    // A sequence left from an earlier goal would go on to fade out and deactivate the banner
    // during the new one.
    m_goalSequence.Kill();
    banner.SetActive(true);
    // All the starting values are set again, because a killed sequence can leave the banner half
    // scaled, tilted or faded.
    banner.SetLocalScale(Vec3{1.6f});
    banner.SetLocalRotation({});
    m_goalGroup->alpha = 0;
    // The banner fades in within 0.12 seconds while shrinking to full size by 0.45, shakes until
    // 0.95, holds, then fades and shrinks from 2.4 to 2.9. OnComplete comes after the last of
    // these, so the banner is not switched off while still visible.
    m_goalSequence = Tween::Sequence(this)
                         .Insert(0, CanvasTween::Fade(*m_goalGroup, 1, 0.12f))
                         .Insert(0, Tween::Scale(banner, Vec3{1}, 0.45f).With(Ease::OutBack))
                         .Insert(0.45f, Tween::PunchRotation(banner, {0, 0, 4}, 0.5f, 8, 1))
                         .Insert(2.4f, CanvasTween::Fade(*m_goalGroup, 0, 0.5f).With(Ease::InQuad))
                         .Insert(2.4f, Tween::Scale(banner, Vec3{0.9f}, 0.5f).With(Ease::InQuad))
                         .OnComplete([this] { m_goalGroup->Object().SetActive(false); })
                         .Unscaled();
}

} // namespace pimlet
