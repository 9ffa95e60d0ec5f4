#include "transport/protocol/latency_simulator.h"

namespace nerivo {

LatencySimulator::LatencySimulator(const LatencySimulatorConfig& config, IEventLoop& loop, Telemetry& telemetry,
                                   Sender sender)
    : m_config(config),
      m_loop(loop),
      m_telemetry(telemetry),
      m_sender(std::move(sender)),
      m_random(static_cast<uint64_t>(loop.Now()) * 397),
      m_timer(loop.MakeTimer([this] { SendDue(); })) {}

void LatencySimulator::Process(const EndPoint& target, ByteView datagram) {
    const bool isLost = DrawChance() < m_config.PacketLossChance;
    const Ticks delay = DrawDelay();
    if (isLost) return m_telemetry.OnLatencyDroppedSent();
    if (delay == 0) return m_sender(target, datagram);

    const auto entry = m_delayed.emplace(m_loop.Now() + delay, Delayed{target, RentCopy(datagram)});
    if (entry == m_delayed.begin()) m_timer->FireAt(entry->first);
}

double LatencySimulator::DrawChance() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
}

int64_t LatencySimulator::DrawBelow(uint32_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, bound - 1)(m_random);
}

Ticks LatencySimulator::DrawDelay() {
    int64_t delay = m_config.BaseLatencyMilliseconds + DrawBelow(m_config.JitterMilliseconds);
    if (m_config.ReorderChance > 0 && DrawChance() < m_config.ReorderChance) {
        delay += DrawBelow(m_config.OutOfOrderExtraDelayMilliseconds);
    }
    return Milliseconds(delay);
}

void LatencySimulator::SendDue() {
    const Ticks now = m_loop.Now();
    while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
        const auto due = m_delayed.extract(m_delayed.begin());
        m_sender(due.mapped().target, *due.mapped().datagram);
    }
    if (!m_delayed.empty()) m_timer->FireAt(m_delayed.begin()->first);
}

} // namespace nerivo
