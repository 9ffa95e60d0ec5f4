/*
 * Keeps a working layout beside the unchanged original and records whole snapshots for undo and
 * redo. A picked piece leaves the working items but keeps its index, and GetCommittedLayout puts
 * it back into a copy. Edits that are recorded call PushUndo before they touch the working state
 * or the picked piece, since the snapshot must show both as they were.
 */
#include "decorator/rules/layout_draft.h"

#include <algorithm>

namespace pimlet {

LayoutDraft::LayoutDraft(Snapshot original, const std::function<bool(int16_t)>& isKnown)
    : m_original(std::move(original)), m_working(m_original) {
    // The original keeps the unknown pieces, so leaving some out makes HasUnsavedChanges true from
    // the start.
    std::erase_if(m_working.Items, [&](const FurnitureItem& item) { return !isKnown(item.CatalogId); });
}

FurnitureLayout LayoutDraft::GetCommittedLayout() const {
    FurnitureLayout items = Items();
    if (m_picked) InsertPicked(items, m_picked->item);
    return items;
}

void LayoutDraft::InsertPicked(FurnitureLayout& items, const FurnitureItem& item) const {
    // The items are one fewer since the pick-up: the last of 5 has index 4, which is now the size,
    // and goes back to the end.
    items.insert(items.begin() + std::min(m_picked->index, items.size()), item);
}

void LayoutDraft::PickUp(size_t index) {
    m_picked = Picked{Items().at(index), index};
    m_working.Items.erase(m_working.Items.begin() + index);
    ItemsChanged();
}

void LayoutDraft::RestorePicked() {
    if (m_picked) Put(m_picked->item);
}

void LayoutDraft::DeletePicked() {
    if (!m_picked) return;
    PushUndo();
    m_picked.reset();
}

void LayoutDraft::Put(const FurnitureItem& item) {
    // Putting a picked piece back unchanged is no edit and leaves the history alone, redo
    // included.
    if (!m_picked || m_picked->item != item) PushUndo();
    if (m_picked) {
        InsertPicked(m_working.Items, item);
    } else {
        m_working.Items.push_back(item);
    }
    m_picked.reset();
    ItemsChanged();
}

void LayoutDraft::Delete(size_t index) {
    PickUp(index);
    DeletePicked();
}

void LayoutDraft::SetFinish(RoomFinishes finish) {
    if (finish == WorkingFinish()) return;
    PushUndo();
    m_working.Finish = finish;
    FinishChanged();
}

void LayoutDraft::Replace(Snapshot state) {
    if (state != Snapshot{GetCommittedLayout(), WorkingFinish()}) PushUndo();
    m_picked.reset();
    m_working = std::move(state);
    FinishChanged();
    ItemsChanged();
}

void LayoutDraft::PushUndo() {
    m_undo.push_back({GetCommittedLayout(), WorkingFinish()});
    if (m_undo.size() > MAX_UNDO) m_undo.erase(m_undo.begin());
    m_redo.clear();
}

bool LayoutDraft::StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
    // The caller has checked that `from` is not empty and that no piece is picked, so the working
    // state is the whole committed layout and can be moved across.
    to.push_back(std::exchange(m_working, std::move(from.back())));
    from.pop_back();
    FinishChanged();
    ItemsChanged();
    return true;
}

} // namespace pimlet
