// Visits every connection about once in a period, a few at a time, so that thousands of them never make one long pause.
// It runs until it is destroyed.
#pragma once

#include "transport/io/event_loop.h"
#include "transport/nerivo_events.h"

namespace nerivo {

struct ProtocolContext;

class RoundRobinLoop {
public:
    using Visit = std::function<void(Ticks now, const ConnectionPtr& connection)>;

    RoundRobinLoop(ProtocolContext& context, size_t periodMilliseconds, Visit visit);

private:
    void RunRound();
    ConnectionPtr GetConnectionAndIncreaseIndex();

    ProtocolContext& m_context;
    const size_t m_periodMilliseconds;
    const Visit m_visit;
    size_t m_nextConnectionIndex = 0;
    std::unique_ptr<ITimer> m_timer;
};

} // namespace nerivo
