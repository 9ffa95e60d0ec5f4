// The dialling half of NAT traversal: while a connection stays pending, repeats probes and a handshake so that the
// translators on the way learn the mapping. Destroying it ends it.
#pragma once

#include "transport/io/event_loop.h"
#include "transport/nerivo_events.h"

namespace nerivo {

struct ProtocolContext;

class NatPunch {
public:
    NatPunch(ProtocolContext& context, ConnectionPtr connection);

    bool IsFinished() const { return m_isFinished; }

private:
    void OnTimer();
    bool Attempt();
    std::error_code SendProbesAndHandshake();

    ProtocolContext& m_context;
    ConnectionPtr m_connection;
    std::unique_ptr<ITimer> m_timer;
    uint32_t m_attempts = 0;
    bool m_isFinished = false;
};

} // namespace nerivo
