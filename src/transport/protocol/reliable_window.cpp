#include "transport/protocol/reliable_window.h"

namespace nerivo {

bool ReliableWindow::TryReserve(uint32_t maximumPending) {
    for (uint32_t count = m_count; count < maximumPending;) {
        if (m_count.compare_exchange_weak(count, count + 1)) return true;
    }
    return false;
}

void ReliableWindow::Add(OutgoingMessage message) {
    Pooled<PendingReliable> pending = ResettableObjectPool<PendingReliable>::Rent();
    pending->Message = std::move(message);
    m_places.Enqueue(std::move(pending));
}

void ReliableWindow::Acknowledge(uint16_t sequence) {
    const int place = static_cast<uint16_t>(sequence - m_oldestSequence);
    if (place < Length() && At(place) && At(place)->WasSent()) ReleasePendingReliable(place);
}

void ReliableWindow::ReleasePendingReliable(int place) {
    m_places[place].reset();
    --m_count;
    while (Length() > 0 && !m_places.Peek()) {
        m_places.Dequeue();
        ++m_oldestSequence;
    }
}

void ReliableWindow::DrainPendingReliableQueue() {
    while (Length() > 0) ReleasePendingReliable(0);
}

void ReliableWindow::Restart() {
    DrainPendingReliableQueue();
    m_oldestSequence = 0;
}

} // namespace nerivo
