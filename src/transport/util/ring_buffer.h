// Keeps the most recent entries of a stream; index 0 is the oldest. Misuse is logged and answered with a default value.
#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

#include "transport/util/logging.h"
#include "transport/util/pool.h"

namespace nerivo {

// Entries sit in m_capacity slots used in a circle. Callers count from the oldest entry and Slot
// turns that number into a place in the storage, so nothing has to move when the oldest entry
// goes.
template <class T>
class RingBuffer {
public:
    static constexpr int DefaultCapacity = 60;

    // Walks from the oldest entry to the newest, and gives up when the number of entries changes under it.
    class Enumerator {
    public:
        // The buffer must be initialized, as Slot takes a remainder by the capacity. An empty
        // buffer gives an enumerator that has already ended.
        explicit Enumerator(const RingBuffer& buffer)
            : m_buffer(buffer.Count() > 0 ? &buffer : nullptr), m_startIndex(buffer.Slot(0)), m_count(buffer.Count()) {}

        bool MoveNext() {
            if (!Enumerating()) return false;
            // Only the count is compared. Set, or Add on a full buffer, leaves it the same, and
            // the walk goes on from the start slot fixed at construction.
            const bool isModified = m_buffer->Count() != m_count;
            if (isModified) Log::LogError("Collection was modified during enumeration.", "MoveNext");
            if (isModified || m_entriesEnumerated == m_count) {
                Reset();
                return false;
            }
            m_current = m_buffer->Collection()[(m_startIndex + m_entriesEnumerated++) % m_buffer->Capacity()];
            return true;
        }

        // Ends the walk for good.
        void Reset() {
            m_buffer = nullptr;
            m_current = T{};
        }

        bool Enumerating() const { return m_buffer != nullptr; }
        const T& Current() const { return m_current; }

        const T& operator*() const { return m_current; }
        void operator++() { MoveNext(); }
        bool operator==(std::default_sentinel_t) const { return !Enumerating(); }

    private:
        const RingBuffer* m_buffer;
        int m_startIndex;
        int m_count;
        int m_entriesEnumerated = 0;
        T m_current{};
    };

    explicit RingBuffer(int capacity = DefaultCapacity) { Initialize(capacity); }

    // Drops every entry.
    void Initialize(int capacity) {
        if (capacity <= 0) return Log::LogError("Collection length must be larger than 0.", "Initialize");
        // resize keeps existing elements, so the old entries are wiped and the indices zeroed
        // before the capacity changes.
        Clear();
        if (!m_collection) m_collection = ListPool<T>::Rent();
        m_collection->resize(capacity);
        m_capacity = capacity;
    }

    void Initialize() {
        if (Initialized()) return;
        Log::LogInformation(
            fmt::format("Instance has been initialized with a default capacity of [{0}].", DefaultCapacity),
            "Initialize");
        Initialize(DefaultCapacity);
    }

    bool Initialized() const { return m_collection != nullptr; }
    int Capacity() const { return m_capacity; }
    int Count() const { return m_written; }
    int WriteIndex() const { return m_writeIndex; }
    std::span<const T> Collection() const { return m_collection ? *m_collection : std::span<const T>(); }

    // Returns what the slot held before, which in a full buffer is the oldest entry.
    T Add(T data) {
        Initialize();
        T previous = std::exchange((*m_collection)[m_writeIndex], std::move(data));
        IncreaseWritten();
        return previous;
    }

    T Enqueue(T data) { return Add(std::move(data)); }

    // Returns the entry that was at the index. A full buffer loses its newest entry.
    T Insert(int simulatedIndex, T data) {
        Initialize();
        if (simulatedIndex == 0 && m_written == 0) return Add(std::move(data));
        // The index must name an existing entry, so a place just past the newest one is refused;
        // Add serves for that.
        if (!CheckIndex(simulatedIndex)) return T{};
        if (m_written < m_capacity) IncreaseWritten();
        // Shifts from the newest end down, so that each entry is copied before its slot is
        // overwritten. Inserting X at 1 into A, B, C with room to spare gives A, X, B, C and
        // returns B.
        for (int i = m_written - 1; i > simulatedIndex; --i) At(i) = At(i - 1);
        return std::exchange(At(simulatedIndex), std::move(data));
    }

    T Dequeue() {
        if (m_written == 0) return T{};
        T oldest = At(0);
        RemoveRange(true, 1);
        return oldest;
    }

    bool TryDequeue(T& result) {
        const bool hasEntry = m_written > 0;
        result = Dequeue();
        return hasEntry;
    }

    T operator[](int simulatedIndex) const {
        return CheckIndex(simulatedIndex) ? Collection()[Slot(simulatedIndex)] : T{};
    }

    void Set(int simulatedIndex, T data) {
        if (CheckIndex(simulatedIndex)) At(simulatedIndex) = std::move(data);
    }

    // Removes the oldest entries, or else the newest. Their slots keep their contents.
    void RemoveRange(bool fromStart, int length) {
        if (length == 0) return;
        if (length < 0) return Log::LogError("Negative values cannot be removed.", "RemoveRange");
        // Removing everything, as Dequeue does with the last entry, also wipes the slots and
        // restarts at slot 0.
        if (length >= m_written) return Clear();
        // Slot works from m_writeIndex - m_written, so lowering the count alone drops the oldest
        // entries; for the newest, the write index steps back as well. With capacity 5, write
        // index 2 and 4 entries, the oldest is in slot 3. Removing one from the start makes that
        // slot 4; removing three from the end keeps it at 3 and moves the write index to 4.
        m_written -= length;
        if (!fromStart) m_writeIndex = (m_writeIndex - length + m_capacity) % m_capacity;
    }

    void Clear() {
        if (m_collection) std::ranges::fill(*m_collection, T{});
        m_written = m_writeIndex = 0;
    }

    Enumerator GetEnumerator() {
        Initialize();
        return Enumerator(*this);
    }

    // Steps onto the first entry, since a range-based for reads a value before it first calls ++.
    Enumerator begin() {
        Enumerator enumerator = GetEnumerator();
        enumerator.MoveNext();
        return enumerator;
    }
    std::default_sentinel_t end() const { return {}; }

protected:
    // Resetting the handle gives the vector back to its pool. The next Add then starts with
    // DefaultCapacity, unless Initialize(capacity) is called first.
    void ReleaseStorage() {
        Clear();
        m_collection.reset();
    }

private:
    using Log = Logger<RingBuffer>;

    void IncreaseWritten() {
        m_writeIndex = (m_writeIndex + 1) % m_capacity;
        m_written = std::min(m_written + 1, m_capacity);
    }

    // Checks against the count, not the capacity. Without storage the count is 0, so operator[]
    // and Set never reach Slot with a capacity of 0.
    bool CheckIndex(int simulatedIndex) const {
        if (simulatedIndex >= 0 && simulatedIndex < m_written) return true;
        Log::LogError(fmt::format("Index [{0}] is out of range. Collection Count [{1}] Capacity [{2}].", simulatedIndex,
                                  m_written, m_capacity),
                      "GetRealIndex");
        return false;
    }

    // m_writeIndex - m_written can be as low as -m_capacity, so the capacity is added before the
    // remainder. In a full buffer index 0 is the write slot itself.
    int Slot(int simulatedIndex) const { return (m_capacity + simulatedIndex + m_writeIndex - m_written) % m_capacity; }
    T& At(int simulatedIndex) { return (*m_collection)[Slot(simulatedIndex)]; }

    // Null until the first valid Initialize and after ReleaseStorage; otherwise it has exactly
    // m_capacity elements.
    typename ListPool<T>::Handle m_collection;
    int m_capacity = 0;
    int m_writeIndex = 0;
    int m_written = 0;
};

// A ring buffer that gives up its storage while it waits in a pool.
template <class T>
class ResettableRingBuffer final : public RingBuffer<T>, public IPoolResettable {
public:
    using RingBuffer<T>::RingBuffer;

    void OnReturn() override { this->ReleaseStorage(); }
};

} // namespace nerivo
