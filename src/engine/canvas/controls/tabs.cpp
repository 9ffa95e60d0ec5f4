/*
 * Keeps one window of a list active and colours the tab buttons to match. Clicks and the previous
 * and next calls all go through Open, which ignores the tab already open.
 */
#include "engine/canvas/controls/tabs.h"

#include "engine/canvas/image.h"
#include "engine/content/fields.h"

namespace pimlet {

void Tabs::Tab::Describe(Fields& fields) {
    fields.Required("button", button).Required("window", window);
}

void Tabs::Describe(Fields& fields) {
    fields("tabs", m_tabs)("index", m_index)("openColor", m_openColor)("closedColor", m_closedColor);
}

void Tabs::OnCreate() {
    for (int i = 0; i < std::ssize(m_tabs); ++i) m_tabs[i].button->Clicked.Connect(this, [this, i] { Open(i); });
    // Brings the windows in line with the starting index, whatever state they were authored in.
    Refresh();
}

SceneObject* Tabs::CurrentWindow() const {
    // Null for an empty list or an index past its end.
    return m_index < std::ssize(m_tabs) ? m_tabs[m_index].window.Get() : nullptr;
}

void Tabs::Open(int index) {
    if (index == m_index || index < 0 || index >= std::ssize(m_tabs)) return;
    m_index = index;
    Refresh();
    Changed(index);
}

void Tabs::Refresh() {
    for (int i = 0; i < std::ssize(m_tabs); ++i) {
        m_tabs[i].window->SetActive(i == m_index);
        if (auto* image = m_tabs[i].button->Object().Get<Image>())
            image->color = i == m_index ? m_openColor : m_closedColor;
    }
}

} // namespace pimlet
