// The page that is on top while the player walks the world. It is the one page that captures the mouse.
#pragma once

#include "ui/pages/ui_page.h"

namespace pimlet {

class UIChatLog;

class UiHudPage : public UIPage {
public:
    static bool IsChatFocused();

    void Describe(Fields& fields) override;
    void Initialize(PageId id) override;

private:
    void OnActivated() override;

    Ref<UIChatLog> m_chatLog;
};

} // namespace pimlet
