// Running totals of a manager's traffic, readable from any thread. They stay 0 unless enabled.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace nerivo {

// Each event method passes through Add, so threads can count without a lock. The totals are
// independent of each other: a reader may see the bytes of a datagram before its packet has been
// counted.
class Telemetry {
public:
    explicit Telemetry(bool isEnabled) : m_isEnabled(isEnabled) {}

    bool IsEnabled() const { return m_isEnabled; }
    // Returning the counter loads it atomically, so each getter gives a whole value, but two
    // getters called in turn may have an update between them.
    int64_t BytesIn() const { return m_bytesIn; }
    int64_t PacketsIn() const { return m_packetsIn; }
    int64_t BytesOut() const { return m_bytesOut; }
    int64_t PacketsOut() const { return m_packetsOut; }
    int64_t PacketsDroppedIn() const { return m_packetsDroppedIn; }
    int64_t PacketsDroppedOut() const { return m_packetsDroppedOut; }
    int64_t ReliableResends() const { return m_reliableResends; }
    int64_t PacketsLost() const { return m_packetsLost; }
    // Unfinished unreliable messages that made room for newer ones: a lossy line, not a refusal.
    int64_t SegmentAssembliesPushedOut() const { return m_segmentAssembliesPushedOut; }

    void OnReceived(size_t bytes) {
        Add(m_bytesIn, bytes);
        Add(m_packetsIn, 1);
    }
    void OnSent(size_t bytes) {
        Add(m_bytesOut, bytes);
        Add(m_packetsOut, 1);
    }
    // Feeds PacketsDroppedIn; its counterpart for sending, OnLatencyDroppedSent, feeds
    // PacketsDroppedOut.
    void OnSecurityDroppedReceived() { Add(m_packetsDroppedIn, 1); }
    void OnLatencyDroppedSent() { Add(m_packetsDroppedOut, 1); }
    void OnReliableResend() { Add(m_reliableResends, 1); }
    void OnLost() { Add(m_packetsLost, 1); }
    void OnSegmentAssemblyPushedOut() { Add(m_segmentAssembliesPushedOut, 1); }

private:
    using Counter = std::atomic<int64_t>;

    // Relaxed order is enough to lose no addition, but it orders no other memory: a total must not
    // be used as a signal that other data is ready.
    void Add(Counter& counter, size_t amount) const {
        if (m_isEnabled) counter.fetch_add(static_cast<int64_t>(amount), std::memory_order_relaxed);
    }

    // Fixed at construction, so any thread may read it without synchronisation.
    const bool m_isEnabled;
    Counter m_bytesIn = 0;
    Counter m_packetsIn = 0;
    Counter m_bytesOut = 0;
    Counter m_packetsOut = 0;
    Counter m_packetsDroppedIn = 0;
    Counter m_packetsDroppedOut = 0;
    Counter m_reliableResends = 0;
    Counter m_packetsLost = 0;
    Counter m_segmentAssembliesPushedOut = 0;
};

} // namespace nerivo
