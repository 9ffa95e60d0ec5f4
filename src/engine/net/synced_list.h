// A list that the server edits and every client sees. Only the edits travel. See synced.h for when Changed fires.
#pragma once

#include <algorithm>

#include "engine/net/synced.h"

namespace pimlet {

// Applies each server edit to m_items at once and appends it to m_edits as operation, index and
// item, which WriteChanges hands over as one run of bytes. Read replays such a run in the same
// order through the same Apply, so two copies that started equal stay equal. An initial delivery
// carries the whole vector from WriteAll instead. The server side fires Changed within the edit,
// while Read queues the call in the delivery.
template <class T>
class SyncedList final : public SyncedMember {
public:
    // What happened, at which index (0 for Clear and Complete), on which side.
    Signal<SyncOperation, int, NetSide> Changed;

    // m_initial is declared before m_items, so it copies the argument before m_items moves from
    // it.
    SyncedList(NetComponent* component, uint8_t number, std::vector<T> initial = {})
        : SyncedMember(component, number), m_initial(initial), m_items(std::move(initial)) {}

    const std::vector<T>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const T& operator[](int index) const { return m_items[static_cast<size_t>(index)]; }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    // -1 when it is not there.
    int IndexOf(const T& item) const {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    // An index out of range changes nothing.
    void Add(T item) { Edit(SyncOperation::Add, Count(), std::move(item)); }
    void Set(int index, T item) { Edit(SyncOperation::Set, index, std::move(item)); }
    // The empty item fills the third field of the edit, since Read takes one for every operation.
    bool RemoveAt(int index) { return Edit(SyncOperation::Remove, index, {}); }
    // For a missing item IndexOf gives -1, which Apply refuses: the result is false and nothing is
    // queued.
    bool Remove(const T& item) { return RemoveAt(IndexOf(item)); }
    void Clear() {
        if (!IsEmpty()) Edit(SyncOperation::Clear, 0, {});
    }

private:
    bool Edit(SyncOperation operation, int32_t index, T item) {
        // Apply comes before MarkChanged, so a refused edit marks nothing as changed.
        if (!MayWrite() || !Apply(operation, index, item)) return false;
        if (MarkChanged()) {
            m_edits(operation, index, item);
            Changed(operation, index, NetSide::Server);
        }
        return true;
    }

    bool Apply(SyncOperation operation, int32_t index, const T& item) {
        const bool indexed = operation == SyncOperation::Set || operation == SyncOperation::Remove;
        if (indexed && (index < 0 || index >= Count())) return false;
        if (operation == SyncOperation::Add) m_items.push_back(item);
        if (operation == SyncOperation::Set) m_items[static_cast<size_t>(index)] = item;
        if (operation == SyncOperation::Remove) m_items.erase(m_items.begin() + index);
        if (operation == SyncOperation::Clear) m_items.clear();
        return true;
    }

    void WriteAll(WireWriter& wire) const override { wire(m_items); }
    // The exchange leaves m_edits empty, so no edit is written twice.
    void WriteChanges(WireWriter& wire) override { wire.WriteBytes(std::exchange(m_edits, {}).Bytes()); }

    void Read(WireReader& wire, const Delivery& delivery) override {
        const auto notify = [&](SyncOperation operation, int index) {
            // Later edits of the same run may be applied before this is called: after Add at 0 and
            // Remove at 0, the Add can report an index that is gone.
            delivery.notifications.push_back([=, this] { Changed(operation, index, NetSide::Client); });
        };
        if (delivery.initial) {
            if (delivery.store) wire(m_items);
            return notify(SyncOperation::Complete, 0);
        }
        while (!wire.AtEnd()) {
            const auto operation = wire.Take<SyncOperation>();
            const auto index = wire.Take<int32_t>();
            const T item = wire.Take<T>();
            if (wire.Ok() && (!delivery.store || Apply(operation, index, item))) notify(operation, index);
        }
    }

    void Reset() override {
        // Edits not yet written are dropped too, and Changed does not fire.
        m_items = m_initial;
        m_edits.Clear();
    }

    std::vector<T> m_initial;
    std::vector<T> m_items;
    WireWriter m_edits;
};

} // namespace pimlet
