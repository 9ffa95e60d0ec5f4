// One of the mail page's three panels. The page shows one at a time, and steps only that one.
#pragma once

#include "engine/canvas/canvas_group.h"
#include "mail/ui/kit/mail_ui_kit.h"

namespace pimlet {

class MailClient;
class UIMailPage;

class MailView : public Tracked {
public:
    virtual ~MailView() = default;

    Widget& Panel() const { return *m_panel; }
    CanvasGroup& Group() const { return *m_group; }

    // Follows the size of the window.
    virtual void LayoutPanel();
    virtual void Update() = 0;
    // Writes again the texts that depend on both the language and the state.
    virtual void Relabel() = 0;
    // Where a gamepad starts.
    virtual Control* DefaultSelection() const { return nullptr; }

protected:
    // The panel is a column, and starts hidden.
    MailView(UIMailPage& page, std::string name);

    // Null outside the main scene.
    static MailClient* Mail();
    Vec2 PageSize() const { return m_panel->Parent()->Size(); }

    UIMailPage& m_page;

private:
    Ref<Widget> m_panel;
    Ref<CanvasGroup> m_group;
};

} // namespace pimlet
