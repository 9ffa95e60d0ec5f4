// The owner's private copy of a room while it is being decorated: its furniture, its finishes and the undo history.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/messages/furniture_item.h"
#include "engine/base/signal.h"
#include "housing/rooms/room_finishes.h"

namespace pimlet {

class LayoutDraft {
public:
    static constexpr size_t MAX_UNDO = 50;

    struct Snapshot {
        FurnitureLayout Items;
        RoomFinishes Finish;

        bool operator==(const Snapshot&) const = default;
    };

    // Pieces that the catalogue does not know are left out, which counts as a change.
    LayoutDraft(Snapshot original, const std::function<bool(int16_t catalogId)>& isKnown);

    // What stands in the room. A picked piece is not among them, but keeps its place in the committed layout.
    const FurnitureLayout& Items() const { return m_working.Items; }
    FurnitureLayout GetCommittedLayout() const;
    const FurnitureItem* PickedItem() const { return m_picked ? &m_picked->item : nullptr; }

    RoomFinishes WorkingFinish() const { return m_working.Finish; }
    RoomFinishes OriginalFinish() const { return m_original.Finish; }
    bool HasFinishChanges() const { return WorkingFinish() != OriginalFinish(); }
    bool HasUnsavedChanges() const { return m_picked || m_working != m_original; }

    void PickUp(size_t index);
    void RestorePicked();
    void DeletePicked();

    // Takes the place of the picked piece, or is a new piece when none is picked.
    void Put(const FurnitureItem& item);
    void Delete(size_t index);
    void SetFinish(RoomFinishes finish);
    void Replace(Snapshot state);

    // There is no stepping through the history while a piece is picked.
    bool CanUndo() const { return !m_picked && !m_undo.empty(); }
    bool CanRedo() const { return !m_picked && !m_redo.empty(); }
    bool Undo() { return CanUndo() && StepHistory(m_undo, m_redo); }
    bool Redo() { return CanRedo() && StepHistory(m_redo, m_undo); }

    Signal<> ItemsChanged, FinishChanged;

private:
    struct Picked {
        FurnitureItem item;
        size_t index = 0;
    };

    void InsertPicked(FurnitureLayout& items, const FurnitureItem& item) const;
    void PushUndo();
    bool StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to);

    const Snapshot m_original;
    Snapshot m_working;
    std::optional<Picked> m_picked;
    std::vector<Snapshot> m_undo, m_redo; // newest last
};

} // namespace pimlet
