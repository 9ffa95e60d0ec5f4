/*
 * Puts an artificial delay, jitter and loss between a client and the transport it wraps. As the
 * inner transport's listener it hears what arrives there, and datagrams wait in a queue sorted by
 * arrival time until the clock reaches them.
 */
#include "engine/net/transports/link_simulator.h"

#include <algorithm>
#include <limits>

namespace pimlet {

LinkSimulator::LinkSimulator(std::unique_ptr<Transport> inner, LinkConditions conditions)
    : m_conditions(conditions), m_random(conditions.seed), m_inner(std::move(inner)) {
    m_inner->Initialize(*this);
}

bool LinkSimulator::OpenClient() {
    return m_inner->StartConnection(NetSide::Client);
}

void LinkSimulator::CloseClient() {
    // An infinite time makes everything still held back due, so it is handed to the inner
    // transport before that stops.
    SendUntil(std::numeric_limits<double>::infinity());
    m_inner->StopConnection(NetSide::Client);
    m_incoming = {};
}

void LinkSimulator::OnClientConnectionState(LocalConnectionState state) {
    // Other states are not passed on: IterateIncoming notices a stopped inner transport once the
    // waiting data is delivered.
    if (state == LocalConnectionState::Started) SetState(NetSide::Client, state);
}

void LinkSimulator::Delay(Direction& direction, Channel channel, ByteSpan data) {
    std::uniform_real_distribution<double> chance(0, 1);
    // With a delay of 0.1 and a jitter of 0.02, arrival is 0.08 to 0.12 seconds from now.
    double arrival = Now() + m_conditions.delay + m_conditions.jitter * (2 * chance(m_random) - 1);
    const bool lost = chance(m_random) < m_conditions.loss;
    if (channel == Channel::Reliable) {
        // A lost reliable datagram comes late instead of never: a delay of 0.1 becomes 0.3 before
        // jitter.
        if (lost) arrival += 2 * m_conditions.delay;
        // Jitter must not let a reliable datagram arrive earlier than the one before it.
        arrival = direction.lastReliableArrival = std::max(arrival, direction.lastReliableArrival);
    } else if (lost) {
        return;
    }
    direction.byArrival.emplace(arrival, Datagram{channel, {data.begin(), data.end()}});
}

void LinkSimulator::IterateIncoming(NetSide side) {
    m_inner->IterateIncoming(side);
    auto& waiting = m_incoming.byArrival;
    for (; !waiting.empty() && waiting.begin()->first <= Now(); waiting.erase(waiting.begin())) {
        HandleClientReceivedDataArgs(waiting.begin()->second.bytes, waiting.begin()->second.channel);
    }
    // The end of the connection must not overtake the data before it.
    if (waiting.empty() && m_inner->GetConnectionState(side) == LocalConnectionState::Stopped) StopConnection(side);
}

void LinkSimulator::IterateOutgoing(NetSide) {
    SendUntil(Now());
}

void LinkSimulator::SendUntil(double time) {
    auto& waiting = m_outgoing.byArrival;
    for (; !waiting.empty() && waiting.begin()->first <= time; waiting.erase(waiting.begin())) {
        m_inner->SendToServer(waiting.begin()->second.channel, waiting.begin()->second.bytes);
    }
    m_inner->IterateOutgoing(NetSide::Client);
}

} // namespace pimlet
