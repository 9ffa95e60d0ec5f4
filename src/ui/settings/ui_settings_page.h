// The settings, in three tabs. Building the page at start-up is what applies the stored choices.
#pragma once

#include "ui/pages/ui_page.h"
#include "ui/settings/controls_settings.h"

namespace pimlet {

class Button;
class GraphicsSettings;
class SoundSettings;
class Tabs;

class UISettingsPage : public UIPage {
public:
    static constexpr std::string_view CONTROLS_WINDOW_NAME = "Controls";

    void Describe(Fields& fields) override;
    void Initialize(PageId id) override;
    Control* GamepadDefaultSelection() const override;

    void OnGoBackButton();

private:
    void OnDeactivated() override;
    void OnUpdate() override;
    void CreateControlsRows();

    Ref<Tabs> m_windowManager;
    Ref<GraphicsSettings> m_graphicsSettings;
    Ref<SoundSettings> m_soundSettings;
    Ref<Button> m_goBackButton;
    float m_gamepadScrollSpeed = 1500;

    std::optional<ControlsSettings> m_controlsSettings;
};

} // namespace pimlet
