/*
 * Leads from its buttons to the character page, the settings or the way out, and turns the menu
 * camera on whenever it is shown. Initialize connects the buttons, while OnFocused sets up the
 * gamepad navigation afresh each time it runs.
 */
#include "ui/front_end/ui_main_menu.h"

#include "engine/base/application.h"
#include "engine/canvas/controls/button.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "ui/front_end/ui_socials.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {

void UIMainMenu::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields.Required("playButton", m_playButton).Required("settingsButton", m_settingsButton);
    fields.Required("quitButton", m_quitButton)("socials", m_socials);
}

void UIMainMenu::Initialize(PageId id) {
    UIPage::Initialize(id);
    m_playButton->Clicked.Connect(this, &UIMainMenu::OnClick_PlayOffline);
    m_settingsButton->Clicked.Connect(this, &UIMainMenu::OnClick_Settings);
    m_quitButton->Clicked.Connect(this, &UIMainMenu::OnClick_Quit);
}

void UIMainMenu::Show() {
    UIPage::Show();
    const UIManager* ui = UIManager::Instance();
    // UIJoinServerPage switches this camera off when play starts, so coming back to the menu has
    // to switch it on again.
    if (ui && ui->MainMenuCamera()) ui->MainMenuCamera()->Object().SetActive(true);
}

void UIMainMenu::OnFocused() {
    const Ref<Button> column[] = {m_playButton, m_settingsButton, m_quitButton};
    UIGamepad::SetVerticalNavigation(column);
    // The social links are optional in the scene. Where they exist, their row is tied in below the
    // same column.
    if (m_socials) UIGamepad::SetRowNavigationBelow(m_socials->Buttons(), column);
}

Control* UIMainMenu::GamepadDefaultSelection() const {
    return m_playButton.Get();
}

void UIMainMenu::OnClick_PlayOffline() {
    UIManager::Instance()->ShowPage(PageId::CREATE_CHARACTER);
}

void UIMainMenu::OnClick_Settings() {
    UIManager::Instance()->ShowPage(PageId::SETTINGS);
}

void UIMainMenu::OnClick_Quit() {
    Application::Quit();
}

} // namespace pimlet
