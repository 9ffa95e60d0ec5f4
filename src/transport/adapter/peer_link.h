// The main thread's end of one connection. Reliable messages that the library's window has no room for wait here, in
// order, so that none is lost however many are sent in one tick.
#pragma once

#include <vector>

#include "engine/net/net_types.h"
#include "transport/nerivo_manager.h"

namespace pimlet {

class PeerLink {
public:
    // Ten seconds of sending at full pace. A peer that is further behind than this will not catch up.
    static constexpr size_t MAXIMUM_QUEUED_BYTES = 4 << 20;
    static constexpr size_t MAXIMUM_QUEUED_MESSAGES = 16384;

    // How long a closing link waits for its last messages to be acknowledged.
    static constexpr nerivo::Ticks LINGER = 3 * nerivo::TicksPerSecond;

    PeerLink(nerivo::NerivoManager& manager, nerivo::ConnectionPtr connection);

    const nerivo::NerivoConnection& Connection() const { return *m_connection; }
    bool IsOpen() const { return m_phase == Phase::Open; }
    size_t QueuedBytes() const { return m_queuedBytes; }

    void Send(Channel channel, ByteSpan data);

    // Hands over what the library has room for, and finishes a close that is due.
    void Flush();

    // Takes no more messages, and disconnects once those that it has are acknowledged.
    void BeginClose();

    // Hands over what fits, and disconnects without waiting.
    void CloseNow();

private:
    enum class Phase { Open, Closing, Closed };

    // Messages in line, copied one after another into a buffer that is kept: a crowd's server queues more in a tick
    // than the pools keep, and an array for each would cost the tick an allocation and a release. What a long backlog
    // made it grow to is let go once the backlog is gone.
    class MessageQueue {
    public:
        size_t Count() const { return m_entries.size() - m_first; }
        ByteSpan Front() const;
        void Push(ByteSpan message);
        void Pop();
        void Compact();
        void Clear();

    private:
        static constexpr size_t KEPT_BYTES = 64 << 10;

        struct Entry {
            size_t offset;
            size_t size;
        };

        std::vector<uint8_t> m_bytes;
        std::vector<Entry> m_entries;
        size_t m_first = 0;
    };

    void HandOverReliable();
    nerivo::StatusCode Submit(ByteSpan data, bool isReliable);

    nerivo::NerivoManager& m_manager;
    nerivo::ConnectionPtr m_connection;
    Phase m_phase = Phase::Open;
    nerivo::Ticks m_closeDeadline = 0;
    MessageQueue m_reliable;
    MessageQueue m_unreliable;
    size_t m_queuedBytes = 0;
};

} // namespace pimlet
