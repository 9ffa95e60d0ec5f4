// A first-in first-out queue in a circular array that doubles when full, with access to any entry by its place in line.
#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "transport/util/logging.h"
#include "transport/util/type_name.h"

namespace nerivo {

// The entries fill m_written slots from m_read onwards, wrapping round at the end of m_collection.
// T must be default constructible, as unused slots hold values too. Nothing here locks, so threads
// that share a queue need a lock of their own.
template <class T>
class BoostedQueue {
public:
    int Capacity() const { return static_cast<int>(m_collection.size()); }
    int Count() const { return m_written; }
    // May equal Capacity: after four entries in a new queue it is 4, and the next Enqueue wraps or
    // grows.
    int WriteIndex() const { return m_writeIndex; }

    void Enqueue(T data) {
        // Growing comes before the wrap because Resize sets m_writeIndex anew. With capacity 4,
        // four entries in and one out, nothing grows, and the next entry goes to slot 0, which was
        // just freed.
        if (m_written == Capacity()) Resize();
        if (m_writeIndex >= Capacity()) m_writeIndex = 0;
        m_collection[m_writeIndex++] = std::move(data);
        ++m_written;
    }

    // The head, or a default value when the queue is empty. With defaultArrayEntry its slot is reset.
    T Dequeue(bool defaultArrayEntry = true) {
        if (m_written == 0) return T{};
        T& slot = m_collection[m_read];
        m_read = (m_read + 1) % Capacity();
        --m_written;
        // Without the reset, the slot keeps whatever the move left in it until it is overwritten
        // or cleared.
        return defaultArrayEntry ? std::exchange(slot, T{}) : std::move(slot);
    }

    // On an empty queue the result is still overwritten, with a default value.
    bool TryDequeue(T& result, bool defaultArrayEntry = true) {
        const bool hasEntry = m_written > 0;
        result = Dequeue(defaultArrayEntry);
        return hasEntry;
    }

    const T& Peek() const {
        if (m_written == 0) throw std::runtime_error("Queue of type " + ShortTypeName(typeid(T)) + " is empty.");
        return m_collection[m_read];
    }

    bool TryPeek(T& result) const {
        result = GetIndexOrDefault(0);
        return m_written > 0;
    }

    // Returns a copy, and for an index out of range a default value instead of the error of
    // operator[].
    T GetIndexOrDefault(int simulatedIndex) const {
        return Holds(simulatedIndex) ? m_collection[GetRealIndex(simulatedIndex)] : T{};
    }

    // An index out of range is logged, and throws std::out_of_range.
    T& operator[](int simulatedIndex) { return m_collection[GetRealIndex(simulatedIndex)]; }
    const T& operator[](int simulatedIndex) const { return m_collection[GetRealIndex(simulatedIndex)]; }

    // Resetting the slots releases what they hold; the capacity stays as it was.
    void Clear() {
        for (T& slot : m_collection) slot = T{};
        m_read = m_writeIndex = m_written = 0;
    }

private:
    // Must not be 0, as doubling would never make room.
    static constexpr int FIRST_CAPACITY = 4;

    bool Holds(int simulatedIndex) const { return simulatedIndex >= 0 && simulatedIndex < m_written; }

    int GetRealIndex(int simulatedIndex) const {
        // With capacity 4 and m_read 3, place 0 is slot 3 and place 2 is slot 1.
        if (Holds(simulatedIndex)) return (m_read + simulatedIndex) % Capacity();
        const std::string message = fmt::format("Index {0} is out of range. Collection count is {1}, Capacity is {2}",
                                                simulatedIndex, m_written, Capacity());
        Logger<BoostedQueue>::LogError(message, "GetRealIndex");
        throw std::out_of_range(message);
    }

    void Resize() {
        std::vector<T> larger(m_collection.size() * 2);
        // Indexing depends on m_read and the old size, so both may change only after this loop.
        // With m_read 2 and capacity 4, slots 2, 3, 0, 1 become 0 to 3, and writing goes on at 4.
        for (int i = 0; i < m_written; ++i) larger[i] = std::move((*this)[i]);
        m_collection = std::move(larger);
        m_read = 0;
        m_writeIndex = m_written;
    }

    std::vector<T> m_collection = std::vector<T>(FIRST_CAPACITY);
    int m_writeIndex = 0;
    int m_read = 0;
    int m_written = 0;
};

} // namespace nerivo
