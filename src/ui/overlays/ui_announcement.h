// The banner for a server's announcement, which also chimes and goes into the chat log. It is made at its first use.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class CanvasGroup;
class Label;
class Widget;

class UIAnnouncement : public Component {
public:
    static void Show(std::string_view message);
    // In seconds, before it fades.
    static float DurationOf(std::string_view message);

    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    void Display(std::string_view message);
    void Relabel();

    Ref<Widget> m_panel;
    Ref<CanvasGroup> m_group;
    Ref<Label> m_label, m_message;
    double m_hideTime = 0;
    int m_labelVersion = -1;
};

} // namespace pimlet
