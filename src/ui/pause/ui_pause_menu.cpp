/*
 * Runs the pause menu on top of UIPage's show and hide. Initialize wires the buttons once, Show
 * decides which of the optional ones are visible, and OnFocused links them for a gamepad each time
 * the menu comes on top. While the menu is open, OnUpdate refreshes the status texts and watches
 * for the closing key. What the menu knows of homes, mail and mini-games comes through HudHooks,
 * whose entries may be unset.
 */
#include "ui/pause/ui_pause_menu.h"

#include <algorithm>

#include "avatar/networked_pimlet.h"
#include "core/connection/disconnect_info.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "ui/front_end/ui_socials.h"
#include "ui/hud/hud_hooks.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/pause/fps_counter.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {

bool UIPauseMenu::CanGoHome() {
    const HudHooks& hooks = HudHooks::Get();
    // An unset hasHome counts as having no home. A single mini-game that claims the player is
    // enough to refuse.
    return hooks.hasHome && hooks.hasHome() &&
           std::ranges::none_of(hooks.isInMiniGame, [](auto& isIn) { return isIn(); });
}

void UIPauseMenu::Describe(Fields& fields) {
    // The base's fields come too, or the page would lose its animator and its pop.
    UIPage::Describe(fields);
    fields.Required("resumeButton", m_resumeButton).Required("unstuckButton", m_unstuckButton);
    fields.Required("goHomeButton", m_goHomeButton).Required("achievementsButton", m_achievementsButton);
    fields.Required("settingsButton", m_settingsButton).Required("disconnectButton", m_disconnectButton);
    fields.Required("mailButton", m_mailButton)
        .Required("mobileCloseButton", m_mobileCloseButton)("socials", m_socials);
    fields.Required("onlinePlayerText", m_onlinePlayerText)
        .Required("pingText", m_pingText)
        .Required("fpsText", m_fpsText);
}

void UIPauseMenu::Initialize(PageId id) {
    UIPage::Initialize(id);
    m_resumeButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Resume);
    m_mobileCloseButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Resume);
    m_unstuckButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Unstuck);
    m_goHomeButton->Clicked.Connect(this, &UIPauseMenu::OnClick_GoHome);
    m_achievementsButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Achievements);
    m_mailButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Mail);
    m_settingsButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Settings);
    m_disconnectButton->Clicked.Connect(this, &UIPauseMenu::OnClick_Disconnect);
}

void UIPauseMenu::Show() {
    UIPage::Show();
    // Set again on every Show, since a home, a letter or a gamepad may have come or gone since the
    // last one.
    m_goHomeButton->Object().SetActive(CanGoHome());
    const auto& hasMail = HudHooks::Get().hasMail;
    // The button is for gamepad players with mail.
    m_mailButton->Object().SetActive(UIGamepad::IsActive() && hasMail && hasMail());
    m_mobileCloseButton->Object().SetActive(MobileManager::IsMobilePlatform());
    // Fills the texts at once; otherwise they could show old values for up to 59 frames.
    RefreshStatus();
}

void UIPauseMenu::OnFocused() {
    // The order here is the order of the moves, from top to bottom. The mobile close button is
    // left out, so the links made here do not lead to it.
    const Ref<Button> column[] = {m_goHomeButton, m_unstuckButton,  m_resumeButton,    m_achievementsButton,
                                  m_mailButton,   m_settingsButton, m_disconnectButton};
    UIGamepad::SetVerticalNavigation(column);
    if (m_socials) UIGamepad::SetRowNavigationBelow(m_socials->Buttons(), column);
    // The HUD's bar stays in view above the menu, and is one move up from its top.
    if (const UiHudPage* hud = UiHudPage::Find()) UIGamepad::SetRowNavigationAbove(hud->ShortcutControls(), column);
}

Control* UIPauseMenu::GamepadDefaultSelection() const {
    // A gamepad starts on resume, although the column begins with the home button.
    return m_resumeButton.Get();
}

// The HUD's bar is the menu's top row, so the mail that one of its buttons opened comes back to that button.
bool UIPauseMenu::Holds(const Control& control) const {
    // The page's own controls are settled first, so the HUD is looked up only for a control from
    // elsewhere.
    if (UIPage::Holds(control)) return true;
    const UiHudPage* hud = UiHudPage::Find();
    return hud && std::ranges::any_of(hud->ShortcutControls(),
                                      [&](const Ref<Button>& button) { return button.Get() == &control; });
}

void UIPauseMenu::OnUpdate() {
    // Once the menu is on its way out, a further press of the closing key is ignored.
    if (!Shown() || IsHiding()) return;
    // At 60 frames a second this comes to about one refresh each second.
    if (Clock::FrameCount() % STATUS_INTERVAL == 0) RefreshStatus();
    if (WasAskedToClose()) OnClick_Resume();
}

void UIPauseMenu::RefreshStatus() {
    NetworkManager* network = NetworkManager::Instance();
    m_onlinePlayerText->SetText(L10n::Format(L10n::UI, "pause.online_players", NetworkedPimlet::HumanPlayerCount()));
    m_fpsText->SetText(fmt::format("FPS: {}", FPSCounter::Instance()->AverageFPS()));
    // A round trip reported as 0 is shown as 1 ms, so that 0 is left to mean that there is no
    // network manager.
    m_pingText->SetText(fmt::format("Ping: {}ms", network ? std::max(network->Time().RoundTripTime(), 1) : 0));
}

void UIPauseMenu::OnClick_Resume() {
    // A second call during the hide would ask the manager to pop once more, when this menu is
    // already leaving.
    if (!IsHiding()) UIManager::Instance()->PopCurrentPage();
}

void UIPauseMenu::OnClick_Unstuck() {
    // Without a local avatar there is nothing to free, but the menu still closes.
    if (NetworkedPimlet* pimlet = GameManager::LocalPimlet()) pimlet->Unstuck_Client();
    OnClick_Resume();
}

// A game may have begun since the menu was opened.
void UIPauseMenu::OnClick_GoHome() {
    // The conditions are asked anew rather than taken from the button's visibility, which dates
    // from the last Show. The menu closes even if the trip is refused.
    if (CanGoHome() && HudHooks::Get().goHome) HudHooks::Get().goHome();
    OnClick_Resume();
}

void UIPauseMenu::OnClick_Achievements() {
    UIManager::Instance()->ShowPage(PageId::ACHIEVEMENTS);
}

void UIPauseMenu::OnClick_Mail() {
    UIManager::Instance()->ShowPage(PageId::MAIL);
}

void UIPauseMenu::OnClick_Settings() {
    UIManager::Instance()->ShowPage(PageId::SETTINGS);
}

void UIPauseMenu::OnClick_Disconnect() {
    // Marked before leaving, so that the wish is already on record when the connection ends.
    DisconnectInfo::MarkUserRequested();
    // The player chose to go, so no reason for the disconnect is passed along.
    UIManager::Instance()->GoBackToMainMenu(DisconnectReason::None);
    // An offline game's server stops after its client has gone.
    if (NetworkManager* network = NetworkManager::Instance()) network->LeaveServer();
}

} // namespace pimlet
