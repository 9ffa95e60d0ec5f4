/*
 * Runs the HUD as a small state machine in which the emote wheel or the player list is open, or
 * neither. OnUpdate first does the work that is needed under other pages too, then returns to the
 * default state if the HUD is not the current page or a hook blocks input, and otherwise hands the
 * frame to the current state. Hiding, the touch controls and the shortcut bar are kept apart from
 * that state. They are driven by flags, by the chat's composing signal and by the wheel, which
 * calls back into the page as it opens and closes.
 */
#include "ui/hud/ui_hud_page.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/world/interaction/interaction_manager.h"
#include "chat/mobile/ui_chat_mobile.h"
#include "chat/ui_chat_input_field.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/image.h"
#include "engine/canvas/widget.h"
#include "engine/input/input.h"
#include "ui/hud/hud_hooks.h"
#include "ui/hud/ui_emote_wheel.h"
#include "ui/hud/ui_hud_shortcut_button.h"
#include "ui/hud/ui_player_list.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr const char* EMOTE_WHEEL = "EmoteWheel";
constexpr const char* EMOTE_WHEEL_TOGGLE = "EmoteWheelToggle";
constexpr const char* PLAYER_LIST = "PlayerList";
// Between the chat's bar and a touch control, in canvas units.
constexpr float TOUCH_GAP = 16;

// A prop that is already anchored counts as well as one that could be, so the button stays while
// there is an anchor to release.
bool CanAnchorDisguise() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet || !InteractionManager::IsInteractUnclaimed()) return false;
    return pimlet->Character().IsPropAnchored() || pimlet->Character().CanPropAnchor();
}

// A prop has no crouch.
bool CanCrouch() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // Without a local pimlet there is no tuning to ask, and the button stays visible.
    return !pimlet || pimlet->Character().Tuning.canCrouch;
}

// The touch controls that stand at a point of the screen, such as its bottom right corner, in the controls' own space.
std::vector<Rect> PlacedControls(const Widget& controls) {
    std::vector<Rect> rects;
    const Vec2 area = controls.Size();
    for (SceneObject* child : controls.Object().Children()) {
        const Widget& control = Widget::Of(*child);
        // A control that stretches along either axis has no fixed rectangle of its own and is left
        // out.
        if (!control.HasFixedSize(AXIS_X) || !control.HasFixedSize(AXIS_Y)) continue;
        // In an area of 1000 by 500, a control of 120 by 120 with anchor (1, 0), position (-100,
        // 80) and a centred pivot has its origin at (900, 80) and covers (840, 20) to (960, 140).
        const Vec2 origin = control.anchorMin * area + control.position;
        rects.push_back({origin - control.pivot * control.size, origin + (1.0f - control.pivot) * control.size});
    }
    return rects;
}

} // namespace

UiHudPage* UiHudPage::Find() {
    return UIManager::IsInstanced() ? UIManager::Instance()->GetPage<UiHudPage>(PageId::HUD) : nullptr;
}

bool UiHudPage::IsChatFocused() {
    const UIChatInputField* field = UIChatInputField::Instance();
    return field && field->IsFocused();
}

void UiHudPage::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields("voteButton", m_voteButton)("interactIcon", m_interactIcon)("crouchButton", m_crouchButton);
    fields("defaultInteractSprite", m_defaultInteractSprite)("kickInteractSprite", m_kickInteractSprite);
    fields.Required("mobileHud", m_mobileHud).Required("emoteTouchButton", m_emoteTouchButton);
    fields("chatLog", m_chatLog).Required("activitySlot", m_activitySlot);
    fields.Required("emoteWheel", m_emoteWheel).Required("playerList", m_playerList);
    fields("shortcutButtons", m_shortcutButtons).Required("shortcutBar", m_shortcutBar);
    fields("shortcutBarMobilePosition", m_shortcutBarMobilePosition)("shortcutBarMobileScale",
                                                                     m_shortcutBarMobileScale);
}

void UiHudPage::Initialize(PageId id) {
    UIPage::Initialize(id);
    if (m_chatLog) m_chatLog->Initialize();
    m_mobileChat = Object().GetInChildren<UIChatMobile>(Inactive::Include);
    if (m_mobileChat) m_mobileChat->ComposingChanged.Connect(this, &UiHudPage::MakeRoomForTyping);
    LayShortcutBarOnItsOwn();
    // The hooks come last, so that they find the chat connected and the bar already in its layer.
    HudHooks::Get().Initialized(*this);
}

// A layer that fills the bar's parent and holds only the bar, where it keeps its place and its turn among the
// siblings. The layer can become a canvas of its own without the bar losing the HUD's coordinates.
void UiHudPage::LayShortcutBarOnItsOwn() {
    SceneObject& bar = m_shortcutBar->Object();
    SceneObject* parent = bar.Parent();
    // Without a parent no layer is made, and RaiseShortcutBar then does nothing.
    if (!parent) return;
    // Read while the bar is still a child of this parent, since the layer takes over its place.
    const int index = bar.SiblingIndex();
    m_shortcutLayer = &parent->CreateChild("ShortcutLayer");
    m_shortcutLayer->Add<Widget>();
    m_shortcutLayer->SetSiblingIndex(index);
    bar.SetParent(m_shortcutLayer.Get(), Keep::LocalPose);
}

void UiHudPage::OnActivated() {
    ShowMobileHud(true);
    if (GameManager* game = GameManager::Instance()) game->AddCursorLock(true, this);
}

void UiHudPage::OnDeactivated() {
    ReturnToDefault();
    if (GameManager::IsInstanced()) GameManager::Instance()->RemoveCursorLock(this);
    // Hiding by the player ends with the page, while hiding for decorating lasts until its own
    // setter clears it.
    if (m_hiddenByPlayer) SetHiddenByPlayer(false);
}

void UiHudPage::SetHiddenByPlayer(bool hidden) {
    m_hiddenByPlayer = hidden;
    ApplyVisibility();
}

void UiHudPage::SetHiddenForDecorating(bool hidden) {
    m_hiddenForDecorating = hidden;
    ApplyVisibility();
}

// The two reasons to hide are separate flags, so clearing one does not reveal a HUD that the other
// still hides. When the player's flag clears during decorating, alpha stays 0.
void UiHudPage::ApplyVisibility() {
    const bool visible = !m_hiddenByPlayer && !m_hiddenForDecorating;
    CanvasGroup& group = Object().GetOrAdd<CanvasGroup>();
    group.alpha = visible ? 1 : 0;
    group.blocksPointer = visible;
    // The chat must still be able to take the keys, since that is what brings a hidden HUD back.
    group.interactable = !m_hiddenForDecorating;
}

void UiHudPage::OnUpdate() {
    if (!Shown() || IsHiding()) return;
    FitChatAmongTouchControls();
    // This has to come before the early return below, because the bar is raised just when the
    // pause menu, and not the HUD, is the current page.
    RaiseShortcutBar(UIManager::Instance()->IsCurrentPage(PageId::PAUSE) && !ModalWindow::IsAnyOpen());
    const HudHooks& hooks = HudHooks::Get();
    hooks.Updated(*this);

    const bool onTop = UIManager::Instance()->CurrentPage() == this;
    // A HUD hidden by the player comes back as soon as another page is on top or the chat takes
    // the focus.
    if (m_hiddenByPlayer && (!onTop || IsChatFocused())) SetHiddenByPlayer(false);
    if (!onTop || (hooks.blocksInput && hooks.blocksInput())) return ReturnToDefault();

    if (m_state == EState::DEFAULT) {
        UpdateDefault();
    } else if (m_state == EState::EMOTE) {
        // The remaining state is the player list, which lasts as long as its key is held.
        UpdateEmote();
    } else if (!Input::Held(PLAYER_LIST)) {
        ReturnToDefault();
    }
}

void UiHudPage::UpdateDefault() {
    const bool mobile = MobileManager::IsMobilePlatform();
    if (mobile) UpdateInteractButton();
    if (mobile && m_crouchButton) m_crouchButton->SetActive(CanCrouch());
    // The touch buttons above are refreshed even during typing, but from here on keys are read,
    // and those belong to the text field.
    if (CanvasEvents::IsTyping()) return;
    if (!mobile && Input::Pressed(HIDE_HUD_KEY)) return SetHiddenByPlayer(!m_hiddenByPlayer);
    // Shortcuts are tried first and so work on a hidden HUD too, while the wheel and the list do
    // not open there.
    if (TryShortcuts() || m_hiddenByPlayer) return;

    if (Input::Pressed(EMOTE_WHEEL) || Input::Pressed(EMOTE_WHEEL_TOGGLE)) {
        // If both actions are pressed in the same frame, the held one wins and the wheel closes on
        // release.
        m_emoteWheel->Open(!Input::Pressed(EMOTE_WHEEL));
        m_state = EState::EMOTE;
    } else if (Input::Pressed(PLAYER_LIST)) {
        m_playerList->Open();
        m_state = EState::PLAYER_LIST;
    }
}

bool UiHudPage::TryShortcuts() {
    // The search stops at the first button that consumes its shortcut, so one frame triggers at
    // most one of them.
    return std::ranges::any_of(m_shortcutButtons,
                               [](const auto& button) { return button && button->TryConsumeShortcut(); });
}

// A wheel opened by toggle picks on the next press of either action, and a held one picks on
// release. The press that opened it cannot also close it, because this first runs on a later
// update. If a click on an emote has already closed the wheel, only the state is left to reset.
void UiHudPage::UpdateEmote() {
    if (m_emoteWheel->IsOpen()) {
        const bool picks = m_emoteWheel->OpenWithToggle()
                               ? Input::Pressed(EMOTE_WHEEL) || Input::Pressed(EMOTE_WHEEL_TOGGLE)
                               : !Input::Held(EMOTE_WHEEL);
        if (!picks) return;
        m_emoteWheel->TryPlayEmoteAndClose();
    }
    m_state = EState::DEFAULT;
}

// Also when the HUD loses the keys, or what they held open would stay open.
void UiHudPage::ReturnToDefault() {
    // Close plays nothing, so an interrupted wheel drops the emote that was hovered.
    if (m_state == EState::EMOTE) m_emoteWheel->Close();
    if (m_state == EState::PLAYER_LIST) m_playerList->Close();
    m_state = EState::DEFAULT;
}

void UiHudPage::UpdateInteractButton() {
    if (!m_voteButton) return;
    const IInteractable* current =
        InteractionManager::IsInstanced() ? InteractionManager::Instance()->Current() : nullptr;
    m_voteButton->SetActive(current || CanAnchorDisguise());
    const auto& isKicked = HudHooks::Get().isKicked;
    // The kick icon needs a current interactable and a hook that claims it; without the hook the
    // default icon stays.
    if (m_interactIcon)
        m_interactIcon->sprite =
            current && isKicked && isKicked(*current) ? m_kickInteractSprite : m_defaultInteractSprite;
}

UIHudShortcutButton* UiHudPage::AddShortcutButton(PageId pageId, Key key, Sprite icon, Sprite keySprite) {
    if (m_shortcutButtons.empty() || !m_shortcutButtons.back()) return nullptr;
    SceneObject& last = m_shortcutButtons.back()->Object();
    // Inactive until it is configured, or it would start out as the achievements' button and follow their dot.
    SceneObject& copy = CloneInactive(last, last.Parent());
    copy.SetName(fmt::format("{}Button", EnumName(pageId)));
    auto* button = copy.Get<UIHudShortcutButton>();
    button->Configure(pageId, key, std::move(icon), std::move(keySprite));
    copy.SetActive(true);
    // The copy joins the end of the list, so it takes part in TryShortcuts and becomes the
    // original for the next call.
    m_shortcutButtons.emplace_back(button);
    return button;
}

// Beside the stick the chat's bar has to end left of the buttons low at the right. On a screen with no room for it
// there, a phone held upright among them, the bar runs along the bottom and the touch controls stand on it.
void UiHudPage::FitChatAmongTouchControls() {
    if (!MobileManager::IsMobilePlatform() || !m_mobileChat || !m_mobileChat->IsReady()) return;
    const float screenWidth = Canvas::OverlaySize().x;
    // The fit is redone only when the width changes. The width is stored after the readiness check
    // above, so a chat that is not ready yet is tried again on the next frame.
    if (screenWidth == m_fittedScreenWidth) return;
    m_fittedScreenWidth = screenWidth;

    Widget& controls = Widget::Of(*m_mobileHud);
    // Undoes the lift of an earlier fit, so that the controls are measured over the full area.
    controls.Stretch();
    const std::vector<Rect> placed = PlacedControls(controls);
    const Rect bar = m_mobileChat->BarBesideStick();
    // The bar is widened by the gap on every side before the test. A bar that ends at x = 500
    // therefore collides with a control of the same height that begins at 510, but not with one at
    // 520.
    const bool hasRoom = std::ranges::none_of(placed, [&](const Rect& rect) {
        return !rect.Intersection({bar.min - TOUCH_GAP, bar.max + TOUCH_GAP}).IsEmpty();
    });
    if (hasRoom) return m_mobileChat->RestBesideStick();

    // With the bar's top at 90 the controls are lifted to 106. If the highest of them reaches 300
    // in their own space, the chat is given 106 + 300 + 16 = 422.
    const float lift = bar.max.y + TOUCH_GAP;
    float top = 0;
    for (const Rect& rect : placed) top = std::max(top, rect.max.y);
    controls.Stretch({.bottom = lift});
    m_mobileChat->RestAlongBottom(lift + top + TOUCH_GAP);
}

void UiHudPage::MakeRoomForTyping(bool typing) {
    // Remembered before the controls are hidden, so that the end of typing does not bring up
    // controls that were off when it began.
    if (typing) m_mobileHudWasShown = IsMobileHudShown();
    ShowMobileHud(!typing && m_mobileHudWasShown);
    ShowShortcutBar(!typing);
}

void UiHudPage::ShowShortcutBar(bool show) {
    m_shortcutBar->Object().SetActive(show);
}

// Over the pause menu the bar is one of its rows, lit and within reach. A canvas of its own draws it above the menu,
// and takes the HUD's visibility with it, which a canvas does not inherit.
void UiHudPage::RaiseShortcutBar(bool raised) {
    if (!m_shortcutLayer) return;
    SceneObject& bar = *m_shortcutLayer;
    // Until the bar is first raised it needs no canvas, and lowering it creates none. Later the
    // canvas is kept and only disabled.
    if (!raised && !bar.Get<Canvas>()) return;
    const auto* interface = Object().GetInParents<Canvas>();
    Canvas& canvas = bar.GetOrAdd<Canvas>();
    canvas.order = interface ? interface->order + 1 : 0;
    canvas.SetEnabled(raised);
    const CanvasGroup& hud = Object().GetOrAdd<CanvasGroup>();
    CanvasGroup& own = bar.GetOrAdd<CanvasGroup>();
    // A lowered bar gets neutral values, which leave its visibility to the HUD's own group.
    own.alpha = raised ? hud.alpha : 1;
    own.blocksPointer = !raised || hud.blocksPointer;
    own.interactable = !raised || hud.interactable;
}

std::vector<Ref<Button>> UiHudPage::ShortcutControls() const {
    std::vector<Ref<Button>> controls;
    for (const Ref<UIHudShortcutButton>& button : m_shortcutButtons) {
        if (button) controls.emplace_back(button->Object().Get<Button>());
    }
    return controls;
}

bool UiHudPage::IsMobileHudShown() const {
    return m_mobileHud->IsActiveSelf();
}

void UiHudPage::ShowMobileHud(bool show) {
    if (!MobileManager::IsMobilePlatform()) return;
    m_mobileHud->SetActive(show);
    if (!show) return;
    // The bar takes its place and scale for touch screens here, so a desktop keeps the ones it was
    // laid out with.
    m_shortcutBar->position = m_shortcutBarMobilePosition;
    m_shortcutBar->Object().SetLocalScale(Vec3(m_shortcutBarMobileScale));
}

void UiHudPage::ShowMobileHudForEmoteWheel(bool wheelOpen) {
    // Whatever the last opening hid is restored before anything is hidden again. Two openings in a
    // row therefore leave a complete list, and a close without an opening changes nothing.
    for (const Ref<SceneObject>& hidden : std::exchange(m_hiddenForEmoteWheel, {})) {
        if (hidden) hidden->SetActive(true);
    }
    if (!wheelOpen || !MobileManager::IsMobilePlatform()) return;
    ShowMobileHud(true);
    for (SceneObject* sibling : m_emoteTouchButton->Parent()->Children()) {
        // A sibling that was already off is not recorded, so closing the wheel does not switch it
        // on.
        if (sibling == m_emoteTouchButton.Get() || !sibling->IsActiveSelf()) continue;
        sibling->SetActive(false);
        m_hiddenForEmoteWheel.emplace_back(sibling);
    }
}

bool UiHudPage::IsEmoteWheelOpen() const {
    return m_emoteWheel && m_emoteWheel->IsOpen();
}

bool UiHudPage::IsPlayerListOpen() const {
    return m_playerList && m_playerList->IsOpen();
}

} // namespace pimlet
