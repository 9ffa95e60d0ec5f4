// Shows one of several windows, each with a button that brings it up.
#pragma once

#include "engine/canvas/controls/button.h"

namespace pimlet {

class Tabs : public CanvasPart {
public:
    struct Tab {
        void Describe(Fields& fields);

        Ref<Button> button;
        Ref<SceneObject> window;
    };

    void Describe(Fields& fields) override;

    const std::vector<Tab>& All() const { return m_tabs; }
    int Index() const { return m_index; }
    SceneObject* CurrentWindow() const;

    // An index past either end does nothing.
    void Open(int index);
    void OpenPrevious() { Open(m_index - 1); }
    void OpenNext() { Open(m_index + 1); }

    Signal<int> Changed;

private:
    void OnCreate() override;
    void Refresh();

    std::vector<Tab> m_tabs;
    int m_index = 0;
    Color m_openColor, m_closedColor;
};

} // namespace pimlet
