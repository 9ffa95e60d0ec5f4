/*
 * Spreads the offered emotes around a ring, keeps one hovered index and plays that emote on the
 * local pimlet when the wheel closes through a pick. The hover calls and the aim polled in
 * OnUpdate write the same index, so the latest of them wins. TryPlayEmoteAndClose plays it,
 * whereas Close drops it. Display carries the effects outside the wheel, which are the selection,
 * the cursor lock and the touch controls.
 */
#include "ui/hud/ui_emote_wheel.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/progress_manager.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "ui/hud/ui_emote_button.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr float AIM_DEAD_ZONE = 0.6f;
constexpr float OPEN_SCALE = 0.85f, OPEN_TIME = 0.2f;

// Either stick, or the arrow keys.
Vec2 Aim() {
    const Vec2 aim = Input::Axis2D(Action::UIHorizontal, Action::UIVertical);
    return UIGamepad::IsActive() ? aim + Input::Axis2D(Action::CameraHorizontal, Action::CameraVertical) : aim;
}

} // namespace

void UIEmoteWheel::Describe(Fields& fields) {
    fields.Required("hud", m_hud).Required("emoteWheelParent", m_emoteWheelParent);
    fields.Required("hiddenEmotesParent", m_hiddenEmotesParent).Required("caption", m_caption)("radius", m_radius);
}

void UIEmoteWheel::Open(bool toggled) {
    m_hiddenEmotesParent->SetActive(ProgressManager::Instance()->GetCurrentRank() > Rank::GOLD);
    m_openWithToggle = toggled;
    OnEmote_Hovered(NONE);
    Display(true);

    const std::vector<UIEmoteButton*> buttons = OfferedButtons();
    // Equal steps from the top: with four buttons and a radius of 360 the first stands at (0, 360)
    // and the second at (360, 0).
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float angle = TAU * static_cast<float>(i) / static_cast<float>(buttons.size());
        Widget::Of(buttons[i]->Object()).position = Vec2(std::sin(angle), std::cos(angle)) * m_radius;
    }
    Tween::KillAll(m_emoteWheelParent.Get());
    m_emoteWheelParent->SetLocalScale(Vec3(OPEN_SCALE));
    Tween::Scale(*m_emoteWheelParent, Vec3(1), OPEN_TIME).With(Ease::OutBack).Unscaled();
}

void UIEmoteWheel::TryPlayEmoteAndClose() {
    // Close resets the index, so the pick is copied first.
    const int picked = m_emoteIndexHovered;
    Close();
    if (NetworkedPimlet* pimlet = GameManager::LocalPimlet(); pimlet && picked != NONE) pimlet->PlayEmote(picked);
}

void UIEmoteWheel::Close() {
    if (IsOpen()) Display(false);
    m_emoteIndexHovered = NONE;
}

void UIEmoteWheel::Display(bool display) {
    CanvasEvents::Select(nullptr);
    m_emoteWheelParent->SetActive(display);
    if (display) {
        GameManager::Instance()->AddCursorLock(false, this);
    } else if (GameManager::IsInstanced()) {
        GameManager::Instance()->RemoveCursorLock(this);
    }
    m_hud->ShowMobileHudForEmoteWheel(display);
}

std::vector<UIEmoteButton*> UIEmoteWheel::OfferedButtons() const {
    return m_emoteWheelParent->GetAllInChildren<UIEmoteButton>();
}

void UIEmoteWheel::OnUpdate() {
    // Below the dead zone the index stays as it was, so a stick that springs back does not lose
    // the emote it chose.
    if (!IsOpen() || glm::length(Aim()) < AIM_DEAD_ZONE) return;
    const auto alignment = [aim = Aim()](UIEmoteButton* button) {
        return glm::dot(aim, Widget::Of(button->Object()).position);
    };
    // All buttons are equally far from the centre, so the largest dot product belongs to the one
    // nearest in angle. For an aim of (0.8, 0.3) at radius 360, the right button scores 288 and
    // the top one 108.
    const UIEmoteButton* aimedAt = std::ranges::max(OfferedButtons(), {}, alignment);
    aimedAt->GetButton().Select();
    OnEmote_Hovered(aimedAt->EmoteIndex());
}

void UIEmoteWheel::OnEmote_Hovered(int index) {
    m_emoteIndexHovered = index;
    const EmoteData* emote = GameManager::Instance()->EmoteDataList().Find(index);
    m_caption->SetText(emote ? emote->GetDisplayedLine() : L10n::Get(L10n::UI, "emote_wheel.pick"));
}

// Leaving a button counts only while it is still the hovered one, so a late exit from 2 does not
// clear a hover that has moved on to 3.
void UIEmoteWheel::OnEmote_StopHovered(int index) {
    if (m_emoteIndexHovered == index) OnEmote_Hovered(NONE);
}

void UIEmoteWheel::OnEmote_Clicked(int index) {
    m_emoteIndexHovered = index;
    TryPlayEmoteAndClose();
}

} // namespace pimlet
