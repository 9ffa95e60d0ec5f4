// Notes down what a transport reports, to be acted on once the transport's call has returned. Game code may then do
// anything in a handler, even stop the transport that brought the message.
#pragma once

#include <vector>

#include "engine/net/net_time.h"
#include "engine/net/transport.h"

namespace pimlet {

class TransportInbox final : public TransportListener {
public:
    struct Event {
        enum class Kind : uint8_t { Connected, Data, Disconnected, Problem };

        Kind kind;
        int connectionId = NO_CLIENT;
        Channel channel = Channel::Reliable;
        size_t offset = 0;
        size_t size = 0;
    };

    explicit TransportInbox(const NetTime& time) : m_time(time) {}

    // Calls handle(event, bytes) for everything noted so far, until it returns false.
    void Drain(auto&& handle) {
        m_events.swap(m_drainedEvents);
        m_bytes.swap(m_drainedBytes);
        m_events.clear();
        m_bytes.clear();
        for (const Event& event : m_drainedEvents) {
            if (!handle(event, ByteSpan(m_drainedBytes).subspan(event.offset, event.size))) break;
        }
    }

private:
    void OnClientConnectionState(LocalConnectionState state) override {
        if (state == LocalConnectionState::Started) m_events.push_back({Event::Kind::Connected});
        if (state == LocalConnectionState::Stopped) m_events.push_back({Event::Kind::Disconnected});
    }
    void OnRemoteConnectionState(int connectionId, RemoteConnectionState state) override {
        const bool started = state == RemoteConnectionState::Started;
        m_events.push_back({started ? Event::Kind::Connected : Event::Kind::Disconnected, connectionId});
    }
    void OnServerReceivedData(int connectionId, ByteSpan data, Channel channel) override {
        m_events.push_back({Event::Kind::Data, connectionId, channel, m_bytes.size(), data.size()});
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }
    void OnClientReceivedData(ByteSpan data, Channel channel) override {
        OnServerReceivedData(NO_CLIENT, data, channel);
    }
    void OnClientProblem(std::string_view problem) override {
        m_events.push_back({Event::Kind::Problem, NO_CLIENT, Channel::Reliable, m_bytes.size(), problem.size()});
        m_bytes.insert(m_bytes.end(), problem.begin(), problem.end());
    }
    double TransportTime() const override { return m_time.RunningTime(); }

    const NetTime& m_time;
    std::vector<Event> m_events, m_drainedEvents;
    std::vector<uint8_t> m_bytes, m_drainedBytes;
};

} // namespace pimlet
