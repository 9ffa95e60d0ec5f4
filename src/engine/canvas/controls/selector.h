// Picks one of a list of titles with an arrow on each side.
#pragma once

#include "engine/canvas/controls/button.h"

namespace pimlet {

class Selector : public Control {
public:
    void Describe(Fields& fields) override;

    const std::vector<std::string>& Items() const { return m_items; }
    // Keeps the index where it can.
    void SetItems(std::vector<std::string> items);

    int Index() const { return m_index; }
    // Without firing Changed.
    void SetIndex(int index);
    // As the arrows do, going round at the ends.
    void Step(int direction);

    void Submit() override;
    bool TakeMove(IVec2 direction) override;

    Signal<int> Changed;

private:
    void OnCreate() override;

    std::vector<std::string> m_items;
    int m_index = 0;
    Ref<Label> m_label;
    Ref<Button> m_previous, m_next;
};

} // namespace pimlet
