/*
 * Keeps an index into a list of titles and writes the chosen title to a label. Step wraps round
 * and fires Changed, while SetIndex clamps and stays silent.
 */
#include "engine/canvas/controls/selector.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {

void Selector::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("items", m_items)("index", m_index).Required("label", m_label)("previous", m_previous)("next", m_next);
}

void Selector::OnCreate() {
    for (const auto& [arrow, direction] : {std::pair(m_previous, -1), std::pair(m_next, 1)}) {
        if (!arrow) continue;
        arrow->Clicked.Connect(this, [this, direction = direction] {
            if (IsUsable()) Step(direction);
        });
    }
    SetIndex(m_index);
}

void Selector::SetItems(std::vector<std::string> items) {
    m_items = std::move(items);
    SetIndex(m_index);
}

void Selector::SetIndex(int index) {
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order.
    m_index = std::clamp(index, 0, std::max(static_cast<int>(m_items.size()) - 1, 0));
    if (m_label) m_label->SetText(m_items.empty() ? "" : m_items[m_index]);
}

void Selector::Step(int direction) {
    const int count = static_cast<int>(m_items.size());
    if (count < 2) return;
    // Adding count avoids a negative remainder: with 3 items, going back from 0 gives (0 - 1 + 3)
    // % 3 = 2.
    SetIndex((m_index + direction + count) % count);
    Changed(m_index);
}

void Selector::Submit() {
    TakeMove({1, 0});
}

bool Selector::TakeMove(IVec2 direction) {
    if (direction.x == 0) return false;
    // Going through the arrow lets the button answer as if it had been pressed itself.
    if (const Ref<Button>& arrow = direction.x < 0 ? m_previous : m_next) {
        arrow->Submit();
    } else {
        Step(direction.x);
    }
    return true;
}

} // namespace pimlet
