// The menu over the HUD. The world goes on behind it.
#pragma once

#include "ui/pages/ui_page.h"

namespace pimlet {

class Button;
class Label;
class UISocials;

class UIPauseMenu : public UIPage {
public:
    // Static, so it can be asked without a menu at hand. The menu asks it when it is shown and
    // again on the click.
    static bool CanGoHome();

    void Describe(Fields& fields) override;
    void Initialize(PageId id) override;
    void Show() override;
    void OnFocused() override;
    Control* GamepadDefaultSelection() const override;
    // Wider than the base's answer: it also accepts the HUD's shortcut buttons, which are not
    // inside this page.
    bool Holds(const Control& control) const override;

private:
    // Counted in frames, so at 30 frames a second the texts change every two seconds.
    static constexpr int STATUS_INTERVAL = 60; // frames

    void OnUpdate() override;
    void RefreshStatus();

    void OnClick_Resume();
    void OnClick_Unstuck();
    void OnClick_GoHome();
    void OnClick_Achievements();
    void OnClick_Mail();
    void OnClick_Settings();
    void OnClick_Disconnect();

    Ref<Button> m_resumeButton, m_unstuckButton, m_goHomeButton, m_achievementsButton, m_settingsButton;
    Ref<Button> m_mailButton, m_disconnectButton, m_mobileCloseButton;
    // The only optional reference here; check it before use.
    Ref<UISocials> m_socials;
    Ref<Label> m_onlinePlayerText, m_pingText, m_fpsText;
};

} // namespace pimlet
