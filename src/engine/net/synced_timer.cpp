/*
 * Sets both times on the server, takes them over in Read on a client, and lets Update lower only
 * the remaining one, down to zero.
 */
#include "engine/net/synced_timer.h"

#include <algorithm>
#include <cmath>

namespace pimlet {

void SyncedTimer::Start(float seconds) {
    if (!MayWrite()) return;
    m_duration = m_remaining = std::max(seconds, 0.0f);
    if (MarkChanged()) Changed(NetSide::Server);
}

void SyncedTimer::Update(float deltaTime) {
    m_remaining = std::max(m_remaining - deltaTime, 0.0f);
}

void SyncedTimer::Read(WireReader& wire, const Delivery& delivery) {
    float duration = 0, remaining = 0;
    // Both values are checked before either is stored, so a bad message changes and reports
    // nothing.
    if (!wire(duration, remaining).Ok() || !std::isfinite(duration) || !std::isfinite(remaining)) return;
    if (delivery.store) {
        m_duration = duration;
        m_remaining = remaining;
    }
    delivery.notifications.push_back([this] { Changed(NetSide::Client); });
}

} // namespace pimlet
