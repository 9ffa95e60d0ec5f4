#include "transport/protocol/round_robin_loop.h"

#include "transport/protocol/protocol_context.h"

namespace nerivo {

RoundRobinLoop::RoundRobinLoop(ProtocolContext& context, size_t periodMilliseconds, Visit visit)
    : m_context(context),
      m_periodMilliseconds(periodMilliseconds),
      m_visit(std::move(visit)),
      m_timer(context.Loop.MakeTimer([this] { RunRound(); })) {
    m_timer->FireAt(context.Loop.Now());
}

void RoundRobinLoop::RunRound() {
    const Ticks now = m_context.Loop.Now();
    const size_t count = std::max<size_t>(1, m_context.Connections.Count());
    m_context.Guard([&] {
        for (size_t visits = std::max<size_t>(1, count / m_periodMilliseconds); visits > 0; --visits) {
            if (const ConnectionPtr connection = GetConnectionAndIncreaseIndex()) m_visit(now, connection);
        }
    });
    m_timer->FireAt(now + Milliseconds(std::max<size_t>(1, m_periodMilliseconds / count)));
}

// A visit may close its connection, so the list is looked at afresh each time.
ConnectionPtr RoundRobinLoop::GetConnectionAndIncreaseIndex() {
    const std::vector<ConnectionPtr>& connections = m_context.Connections.Connections();
    if (connections.empty()) return nullptr;
    if (m_nextConnectionIndex >= connections.size()) m_nextConnectionIndex = 0;
    return connections[m_nextConnectionIndex++];
}

} // namespace nerivo
