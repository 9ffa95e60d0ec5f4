// Carries records, each with a copy of some bytes, from any number of threads to one. The two ends swap whole batches,
// so nothing is allocated once both batches have grown to the usual load.
#pragma once

#include <mutex>
#include <vector>

#include "transport/util/bytes.h"

namespace nerivo {

template <class Record>
class HandoverQueue {
public:
    class Batch {
    public:
        // Calls visit(Record&, ByteView) for each entry, oldest first.
        void ForEach(auto visit) { ForRange(0, Count(), visit); }

        // The same for the entries from first to before end.
        void ForRange(size_t first, size_t end, auto visit) {
            for (size_t index = first; index < end; ++index) {
                Entry& entry = m_entries[index];
                visit(entry.record, ByteView(m_bytes).subspan(entry.offset, entry.size));
            }
        }

        size_t Count() const { return m_entries.size(); }

        void Clear() {
            m_entries.clear();
            m_bytes.clear();
        }

    private:
        friend HandoverQueue;

        struct Entry {
            Record record;
            size_t offset;
            size_t size;
        };

        std::vector<Entry> m_entries;
        std::vector<uint8_t> m_bytes;
    };

    void Push(Record record, ByteView bytes = {}) {
        std::lock_guard lock(m_mutex);
        m_filling.m_entries.push_back({std::move(record), m_filling.m_bytes.size(), bytes.size()});
        m_filling.m_bytes.insert(m_filling.m_bytes.end(), bytes.begin(), bytes.end());
    }

    bool IsEmpty() {
        std::lock_guard lock(m_mutex);
        return m_filling.m_entries.empty();
    }

    // Replaces the batch's contents with everything pushed since the last call.
    void TakeInto(Batch& batch) {
        batch.Clear();
        std::lock_guard lock(m_mutex);
        std::swap(batch, m_filling);
    }

private:
    std::mutex m_mutex;
    Batch m_filling;
};

} // namespace nerivo
