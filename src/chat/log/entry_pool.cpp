/*
 * One list holds all labels, the other those not in use. Take needs a free one, so callers test
 * IsExhausted first and return a line if need be.
 */
#include "chat/log/entry_pool.h"

#include "engine/canvas/label.h"
#include "engine/content/object_template.h"

namespace pimlet {

void ChatEntryPool::Fill(Label& authored, int count) {
    SceneObject& original = authored.Object();
    original.SetActive(false);
    m_all = {&authored};
    while (std::ssize(m_all) < count) m_all.push_back(CloneInactive(original, original.Parent()).Get<Label>());
    m_free = m_all;
}

Label& ChatEntryPool::Take(std::string text) {
    Label& entry = *m_free.back();
    m_free.pop_back();
    entry.SetText(std::move(text));
    // A reused label would otherwise keep its old place among the lines.
    entry.Object().MoveToLastSibling();
    entry.Object().SetActive(true);
    return entry;
}

void ChatEntryPool::Return(Label& entry) {
    entry.Object().SetActive(false);
    m_free.push_back(&entry);
}

} // namespace pimlet
