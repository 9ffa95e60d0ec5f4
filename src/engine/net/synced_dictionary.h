// A dictionary that the server edits and every client sees. Only the edits travel. See synced.h for when Changed fires.
#pragma once

#include <map>

#include "engine/net/synced.h"

namespace pimlet {

// An edit changes the map at once and is also encoded into m_edits, which WriteChanges empties
// into the message. Read replays such records in order, and takes a full copy as a run of Add
// records.
template <class Key, class Value>
class SyncedDictionary final : public SyncedMember {
public:
    // What happened, to which key (a default one for Clear and Complete), on which side.
    Signal<SyncOperation, const Key&, NetSide> Changed;

    SyncedDictionary(NetComponent* component, uint8_t number) : SyncedMember(component, number) {}

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Contains(const Key& key) const { return m_entries.contains(key); }
    // The pointer stays good while other keys come and go, as std::map does not move its entries,
    // but not once this entry is erased.
    const Value* Find(const Key& key) const {
        const auto found = m_entries.find(key);
        return found == end() ? nullptr : &found->second;
    }

    // Adds the key, or replaces its value.
    void Set(Key key, Value value) { Edit(Contains(key) ? SyncOperation::Set : SyncOperation::Add, key, value); }
    // The key is taken by value because Edit still uses it after the erase, when a reference into
    // the map would dangle.
    void Remove(Key key) {
        if (Contains(key)) Edit(SyncOperation::Remove, key, {});
    }
    void Clear() {
        if (!m_entries.empty()) Edit(SyncOperation::Clear, {}, {});
    }

private:
    // While MarkChanged returns false, as before spawning, the map changes but nothing is recorded
    // or signalled; WriteAll writes such entries later from the map itself.
    void Edit(SyncOperation operation, const Key& key, const Value& value) {
        if (!MayWrite()) return;
        Apply(operation, key, value);
        if (!MarkChanged()) return;
        m_edits(operation, key, value);
        Changed(operation, key, NetSide::Server);
    }

    void Apply(SyncOperation operation, const Key& key, const Value& value) {
        if (operation == SyncOperation::Add || operation == SyncOperation::Set) m_entries[key] = value;
        if (operation == SyncOperation::Remove) m_entries.erase(key);
        if (operation == SyncOperation::Clear) m_entries.clear();
    }

    // No count is written. Read goes on until its reader ends, so the reader must hold this
    // member's bytes alone.
    void WriteAll(WireWriter& wire) const override {
        for (const auto& [key, value] : m_entries) wire(SyncOperation::Add, key, value);
    }
    void WriteChanges(WireWriter& wire) override { wire.WriteBytes(std::exchange(m_edits, {}).Bytes()); }

    void Read(WireReader& wire, const Delivery& delivery) override {
        const auto notify = [&](SyncOperation operation, const Key& key) {
            // Key and operation are captured by value, as the call comes after Read has returned.
            // By then later edits are applied too, so a listener told of a Set may find the key
            // already removed.
            delivery.notifications.push_back([=, this] { Changed(operation, key, NetSide::Client); });
        };
        if (delivery.initial && delivery.store) m_entries.clear();
        while (!wire.AtEnd()) {
            const auto operation = wire.Take<SyncOperation>();
            const Key key = wire.Take<Key>();
            const Value value = wire.Take<Value>();
            if (!wire.Ok()) break;
            if (delivery.store) Apply(operation, key, value);
            if (!delivery.initial) notify(operation, key);
        }
        // This comes even for an empty dictionary, so a listener can count on it.
        if (delivery.initial) notify(SyncOperation::Complete, {});
    }

    void Reset() override {
        m_entries.clear();
        m_edits.Clear();
    }

    std::map<Key, Value> m_entries;
    WireWriter m_edits;
};

} // namespace pimlet
