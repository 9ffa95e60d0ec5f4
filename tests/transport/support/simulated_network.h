// A network of event loops on one manual clock and one thread. Datagrams arrive a millisecond after they are sent,
// unless the test's router drops or readdresses them.
#pragma once

#include <map>
#include <unordered_map>

#include "transport/io/event_loop.h"
#include "transport/protocol/packet_header.h"

namespace nerivo::test {

using Bytes = std::vector<uint8_t>;

EndPoint At(const std::string& address, uint16_t port);

// A payload that can be told from those with other numbers.
Bytes Numbered(uint32_t number, size_t size = 4);

struct Datagram {
    EndPoint from;
    EndPoint to;
    Bytes bytes;
    int64_t milliseconds = 0; // When it was sent.

    PacketType Type() const { return static_cast<PacketType>(bytes.at(0)); }
};

class SimulatedNetwork {
public:
    // Sees every datagram as it leaves. False drops it.
    std::function<bool(Datagram&)> router;

    // Everything that was sent, as it was before the router saw it.
    std::vector<Datagram> sent;

    // Sockets that bind the any-address get this host's.
    std::unique_ptr<IEventLoop> MakeLoop(const std::string& host);

    // Sends from an end point that need not exist.
    void Send(const EndPoint& from, const EndPoint& to, Bytes bytes);

    void Advance(int64_t milliseconds);
    bool AdvanceUntil(const std::function<bool()>& isDone, int64_t limitMilliseconds);
    int64_t ElapsedMilliseconds() const { return (m_now - START) / TicksPerMillisecond; }

    std::vector<Datagram> SentOfType(PacketType type, const EndPoint& from) const;
    std::vector<int64_t> TimesOf(PacketType type, const EndPoint& from) const;

    // The most datagrams that the end point sent in any one second.
    size_t BusiestSecond(const EndPoint& from) const;

private:
    class Loop;
    class Socket;
    class Timer;

    static constexpr Ticks START = 3000 * TicksPerSecond;

    void Schedule(Ticks time, std::function<void()> work) { m_agenda.emplace(time, std::move(work)); }

    Ticks m_now = START;
    std::multimap<Ticks, std::function<void()>> m_agenda;
    std::unordered_map<EndPoint, Socket*> m_sockets;
    uint16_t m_nextFreePort = 50000;
    const Loop* m_runningLoop = nullptr;
};

} // namespace nerivo::test
