/*
 * Initializes the graphics and sound tabs, then builds the controls rows from one slider and one
 * switch of theirs. While the page is shown, each frame handles a request to close, then a change
 * of tab, then gamepad scrolling. Leaving by the back button and being deactivated both store the
 * camera settings.
 */
#include "ui/settings/ui_settings_page.h"

#include "core/camera_settings.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/tabs.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "ui/settings/graphics_settings.h"
#include "ui/settings/sound_settings.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {

void UISettingsPage::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields.Required("windowManager", m_windowManager).Required("goBackButton", m_goBackButton);
    fields.Required("graphicsSettings", m_graphicsSettings).Required("soundSettings", m_soundSettings);
    fields("gamepadScrollSpeed", m_gamepadScrollSpeed);
}

void UISettingsPage::Initialize(PageId id) {
    UIPage::Initialize(id);
    m_graphicsSettings->Initialize();
    m_soundSettings->Initialize();
    m_goBackButton->Clicked.Connect(this, &UISettingsPage::OnGoBackButton);
    CreateControlsRows();
}

void UISettingsPage::CreateControlsRows() {
    const auto& tabs = m_windowManager->All();
    const auto controls =
        std::ranges::find_if(tabs, [](const Tabs::Tab& tab) { return tab.window->Name() == CONTROLS_WINDOW_NAME; });
    // Inactive objects are searched too, since the Controls tab need not be the open one at
    // start-up.
    const ScrollView* view =
        controls == tabs.end() ? nullptr : controls->window->GetInChildren<ScrollView>(Inactive::Include);
    // Without the tab or its scroll view the rest of the page still works, and m_controlsSettings
    // stays empty.
    if (!view) return Log::Warning("[Settings] No Controls tab or row templates: the camera settings are not shown");
    m_controlsSettings.emplace(view->content->Object(), *m_soundSettings->SliderTemplate(),
                               *m_graphicsSettings->SwitchTemplate());
}

Control* UISettingsPage::GamepadDefaultSelection() const {
    // Takes the first control of the open tab that navigation can reach. A tab with none falls
    // back to the back button, so a gamepad still has somewhere to start.
    for (Control* control : m_windowManager->CurrentWindow()->GetAllInChildren<Control>()) {
        if (control->navigation.mode != Navigation::Mode::None) return control;
    }
    return m_goBackButton.Get();
}

void UISettingsPage::OnUpdate() {
    // A page that is on its way out takes no input, so a second press cannot ask for another pop.
    if (!Shown() || IsHiding()) return;
    if (WasAskedToClose()) return OnGoBackButton();

    const int before = m_windowManager->Index();
    if (Input::Pressed(UIGamepad::TAB_LEFT_ACTION)) {
        m_windowManager->OpenPrevious();
    } else if (Input::Pressed(UIGamepad::TAB_RIGHT_ACTION)) {
        m_windowManager->OpenNext();
    }
    // Comparing the index keeps the click silent when a press left the same tab open.
    if (m_windowManager->Index() != before) UIManager::PlayClickSound();
    // The view is looked up after the tab may have changed. A tab without one gives null, which
    // Scroll accepts.
    UIGamepad::Scroll(m_windowManager->CurrentWindow()->GetInChildren<ScrollView>(), m_gamepadScrollSpeed);
}

void UISettingsPage::OnGoBackButton() {
    CameraSettings::SaveIfChanged();
    UIManager::Instance()->PopCurrentPage();
}

void UISettingsPage::OnDeactivated() {
    // Covers a page that is taken down without OnGoBackButton, as when the manager returns to the
    // main menu.
    CameraSettings::SaveIfChanged();
    UIPage::OnDeactivated();
}

} // namespace pimlet
