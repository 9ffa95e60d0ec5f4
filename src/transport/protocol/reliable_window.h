// One connection's reliable messages that are not acknowledged yet, in the order of their sequences.
#pragma once

#include <atomic>

#include "transport/io/ticks.h"
#include "transport/protocol/outgoing_message.h"
#include "transport/util/boosted_queue.h"

namespace nerivo {

struct PendingReliable final : IPoolResettable {
    OutgoingMessage Message;
    Ticks SentTicks = 0;      // When its last datagram last left.
    Ticks FirstSentTicks = 0; // When it first left.
    uint32_t Retries = 0;

    bool WasSent() const { return Retries > 0 || !Message.IsWaiting(); }
    void OnReturn() override { *this = {}; }
};

class ReliableWindow {
public:
    // Any thread. A message takes its place when it is accepted, before the manager's thread has seen it, so that the
    // sender learns of back-pressure at once.
    bool TryReserve(uint32_t maximumPending);
    void CancelReservation() { --m_count; }
    uint32_t Count() const { return m_count; }

    uint16_t NextOutgoingSequence() const { return static_cast<uint16_t>(m_oldestSequence + Length()); }

    // Fills a reservation with the message that carries NextOutgoingSequence().
    void Add(OutgoingMessage message);

    // Sequences that are unknown, or have not been sent yet, are ignored.
    void Acknowledge(uint16_t sequence);

    // Places run from the oldest pending message to the newest. One that is released already is null.
    int Length() const { return m_places.Count(); }
    PendingReliable* At(int place) const { return m_places[place].get(); }
    void ReleasePendingReliable(int place);

    // Releases every message. The next one continues the sequence, unless it is restarted.
    void DrainPendingReliableQueue();
    void Restart();

private:
    BoostedQueue<Pooled<PendingReliable>> m_places;
    uint16_t m_oldestSequence = 0;
    std::atomic<uint32_t> m_count = 0;
};

} // namespace nerivo
