/*
 * Turns a click, a named action or a typed letter into opening one page, with a short animation as
 * the answer. The click handler and TryConsumeShortcut both go through Boop and then Open, and
 * Open alone decides whether the page may be shown. A button for the achievements page also
 * follows the tracker while it is enabled and shows its dot. The tweens share the scale, colour
 * and dot with direct writes, so each method ends the running tweens before it starts or resets
 * one.
 */
#include "ui/hud/ui_hud_shortcut_button.h"

#include "avatar/progress/achievement_seen_tracker.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/image.h"
#include "engine/input/input.h"
#include "engine/net/network_manager.h"
#include "ui/shapes/ui_procedural_sprites.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr float HOVER_FADE = 0.12f;
constexpr float DOT_GROW_TIME = 0.35f, DOT_OVERSHOOT = 2.5f, DOT_PULSE_TIME = 0.7f, DOT_PULSE_SCALE = 1.15f;

// Empty until the first suppression, and an empty optional equals no frame number, so nothing is
// blocked before then.
ProcessWide<std::optional<int64_t>> s_suppressedFrame;

} // namespace

// Holds for the current frame only and needs no reset: a mark set in frame 100 no longer matches
// in frame 101.
void UIHudShortcutButton::SuppressShortcutsThisFrame() {
    *s_suppressedFrame = Clock::FrameCount();
}

bool UIHudShortcutButton::WasLetterTyped(Key key) {
    // Keys other than letters have no character to compare and go by the press itself.
    if (key < Key::A || key > Key::Z) return Input::Pressed(key);
    // Relies on the letter keys being numbered in order, so Key::C lies 2 after Key::A and gives
    // 'c'.
    const auto letter = static_cast<char>('a' + static_cast<int>(key) - static_cast<int>(Key::A));
    // A held key goes on typing, but only its first character comes with a press.
    return Input::AnyPressed(ControllerType::Keyboard) && ContainsIgnoreCase(Input::TypedText(), {&letter, 1});
}

void UIHudShortcutButton::Describe(Fields& fields) {
    fields("actionName", m_actionName)("rawKey", m_rawKey)("pageId", m_pageId)("requiresLocalPlayer",
                                                                               m_requiresLocalPlayer);
    fields("keySprite", m_keySprite)("padSprite", m_padSprite);
    fields.Required("content", m_content).Required("newDot", m_newDot);
    fields.Required("background", m_background).Required("icon", m_icon).Required("keycap", m_keycap);
    fields("backgroundColor", m_backgroundColor)("backgroundHoverColor", m_backgroundHoverColor)("flashColor",
                                                                                                 m_flashColor);
    fields("boopStrength", m_boopStrength)("boopDuration", m_boopDuration)("keycapPressDepth", m_keycapPressDepth);
}

// Has to run before a copy is enabled, because OnEnable reads the page id to decide whether to
// follow the achievements. An empty icon leaves the one that the copy came with.
void UIHudShortcutButton::Configure(PageId pageId, Key key, Sprite icon, Sprite keySprite) {
    m_pageId = pageId;
    m_rawKey = key;
    m_keySprite = std::move(keySprite);
    // With no pad sprite the keycap disappears while a gamepad is in use, instead of showing the
    // original's button.
    m_padSprite = {};
    if (icon) m_icon->sprite = std::move(icon);
    m_icon->keepAspect = true;
    // A copy starts with whatever its original was showing.
    m_content->SetLocalScale(Vec3(1));
    // Set directly, since SetNewDot returns early when its flag does not change and would leave a
    // copied dot as it was.
    m_newDot->SetActive(m_newDotShown);
    RefreshKeyGlyph();
}

void UIHudShortcutButton::OnCreate() {
    // The dot is a disc on a darker one that rings it.
    for (Image* disc : m_newDot->GetAllInChildren<Image>(Inactive::Include)) {
        disc->sprite = UIProceduralSprites::Circle();
    }
    Button& button = Object().GetOrAdd<Button>();
    button.Clicked.Connect(this, [this] {
        Boop();
        Open();
    });
    button.PointerEntered.Connect(this, [this](const PointerEvent&) { FadeBackground(m_backgroundHoverColor); });
    button.PointerExited.Connect(this, [this](const PointerEvent&) { FadeBackground(m_backgroundColor); });
}

void UIHudShortcutButton::OnEnable() {
    m_background->color = m_backgroundColor;
    RefreshKeyGlyph();
    if (m_pageId != PageId::ACHIEVEMENTS) return;
    AchievementSeenTracker::Changed().Connect(this, [this] { SetNewDot(AchievementSeenTracker::HasNew()); });
    // The signal reports only later changes, so the present state is read once here.
    SetNewDot(AchievementSeenTracker::HasNew());
}

void UIHudShortcutButton::OnDisable() {
    Tween::KillAll(m_content.Get());
    Tween::KillAll(m_background.Get());
    // A punch that is cut short would otherwise leave the content at an odd size for the next time
    // it is enabled.
    m_content->SetLocalScale(Vec3(1));
    if (m_pageId != PageId::ACHIEVEMENTS) return;
    AchievementSeenTracker::Changed().Disconnect(this);
    // Clears the flag too, so the next OnEnable counts as a change and grows the dot again if
    // there is still news.
    SetNewDot(false);
}

// Runs every frame through OnUpdate, so the glyph follows a switch between keyboard and gamepad.
void UIHudShortcutButton::RefreshKeyGlyph() {
    m_keycap->sprite = UIGamepad::IsActive() ? m_padSprite : m_keySprite;
    m_keycap->SetEnabled(m_keycap->sprite && !MobileManager::IsMobilePlatform());
}

bool UIHudShortcutButton::TryConsumeShortcut() {
    if (*s_suppressedFrame == Clock::FrameCount() || CanvasEvents::IsTyping()) return false;
    // Without a raw key the named action decides alone. A raw key also needs an active button and
    // a platform that is not mobile, so a hidden bar does not react to letters.
    const bool triggered = m_rawKey == Key::None
                               ? Input::Pressed(m_actionName)
                               : Object().IsActive() && !MobileManager::IsMobilePlatform() && WasLetterTyped(m_rawKey);
    if (!triggered) return false;
    Boop();
    Open();
    // The press counts as consumed even if Open declines to show the page.
    return true;
}

// From the HUD, or from the pause menu, whose gamepad selection reaches the bar: the menu's own button closes it, and
// the others open their pages over it as its buttons do.
void UIHudShortcutButton::Open() {
    UIManager& ui = *UIManager::Instance();
    const NetworkManager* network = NetworkManager::Instance();
    const bool fromPause = ui.IsCurrentPage(PageId::PAUSE);
    if (!(ui.IsCurrentPage(PageId::HUD) || fromPause) || !network || !network->IsClientStarted()) return;
    if (m_requiresLocalPlayer && !GameManager::LocalPimlet()) return;
    if (fromPause && m_pageId == PageId::PAUSE) return ui.PopCurrentPage();
    ui.ShowPage(m_pageId);
}

void UIHudShortcutButton::FadeBackground(Color color) {
    Tween::KillAll(m_background.Get());
    CanvasTween::Recolor(*m_background, color, HOVER_FADE).Unscaled();
}

void UIHudShortcutButton::Boop() {
    // Completing puts the scale back at rest before the next punch. Killing it midway would make
    // quick presses start from a distorted size, whereas the background below can be killed
    // because its colour is set outright.
    Tween::CompleteAll(m_content.Get());
    Tween::PunchScale(*m_content, Vec3(m_boopStrength), m_boopDuration, 5, 0.5f).Unscaled();

    Tween::KillAll(m_background.Get());
    m_background->color = m_flashColor;
    CanvasTween::Recolor(*m_background, m_backgroundColor, m_boopDuration).Unscaled();

    Widget& keycap = m_keycap->GetWidget();
    Tween::CompleteAll(&keycap);
    CanvasTween::PunchPosition(keycap, {0, -m_keycapPressDepth}, 0.7f * m_boopDuration, 1, 0).Unscaled();
}

void UIHudShortcutButton::SetNewDot(bool shown) {
    // The flag is stored and compared in one step, so repeated news does not restart the
    // animation.
    if (std::exchange(m_newDotShown, shown) == shown) return;
    Tween::KillAll(m_newDot.Get());
    m_newDot->SetActive(shown);
    if (!shown) return;
    m_newDot->SetLocalScale(Vec3(0));
    // The dot grows from nothing and only then pulses between 1 and 1.15, 0.7 seconds each way,
    // until a KillAll ends it.
    Tween::Scale(*m_newDot, Vec3(1), DOT_GROW_TIME).With(Ease::OutBack, DOT_OVERSHOOT).Unscaled().OnComplete([this] {
        Tween::Scale(*m_newDot, Vec3(DOT_PULSE_SCALE), DOT_PULSE_TIME)
            .With(Ease::InOutSine)
            .Loops(Tween::FOREVER, Tween::Loop::YoYo)
            .Unscaled();
    });
}

} // namespace pimlet
