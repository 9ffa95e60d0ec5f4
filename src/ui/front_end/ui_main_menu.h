// Play, Settings and Quit. It stays at the bottom of the page stack.
#pragma once

#include "ui/pages/ui_page.h"

namespace pimlet {

class Button;
class UISocials;

class UIMainMenu : public UIPage {
public:
    void Describe(Fields& fields) override;

    void Initialize(PageId id) override;
    void Show() override;
    void OnFocused() override;
    Control* GamepadDefaultSelection() const override;

private:
    void OnClick_PlayOffline();
    void OnClick_Settings();
    void OnClick_Quit();

    Ref<Button> m_playButton;
    Ref<Button> m_settingsButton;
    Ref<Button> m_quitButton;
    Ref<UISocials> m_socials;
};

} // namespace pimlet
