#include "transport/support/simulated_network.h"

#include <deque>
#include <utility>

namespace nerivo::test {

class SimulatedNetwork::Loop final : public IEventLoop {
public:
    Loop(SimulatedNetwork& network, IpAddress host)
        : m_network(network), m_host(host), m_wake(MakeTimer([this] { m_onWake(); })) {}

    Ticks Now() const override { return m_network.m_now; }
    std::unique_ptr<ITimer> MakeTimer(std::function<void()> onFire) override;
    std::unique_ptr<IDatagramSocket> Bind(const EndPoint& local, const SocketOptions&, std::error_code& error) override;

    void Start(std::function<void()> onWake) override { m_onWake = std::move(onWake); }
    void Stop() override { Invoke(m_onWake); }
    void Wake() override { m_wake->FireAt(Now()); }
    bool IsCurrentThread() const override { return m_network.m_runningLoop == this; }

    void Invoke(const std::function<void()>& work) override {
        const Loop* outer = std::exchange(m_network.m_runningLoop, this);
        work();
        m_network.m_runningLoop = outer;
    }

private:
    SimulatedNetwork& m_network;
    IpAddress m_host;
    std::function<void()> m_onWake;
    std::unique_ptr<ITimer> m_wake;
};

class SimulatedNetwork::Timer final : public ITimer {
public:
    Timer(SimulatedNetwork& network, Loop& loop, std::function<void()> onFire)
        : m_network(network), m_loop(loop), m_onFire(std::move(onFire)) {}

    void FireAt(Ticks deadline) override {
        m_armed = std::make_shared<bool>();
        m_network.Schedule(deadline, [this, armed = std::weak_ptr(m_armed)] {
            if (!armed.expired()) m_loop.Invoke(m_onFire);
        });
    }

private:
    SimulatedNetwork& m_network;
    Loop& m_loop;
    std::function<void()> m_onFire;
    std::shared_ptr<bool> m_armed;
};

class SimulatedNetwork::Socket final : public IDatagramSocket {
public:
    Socket(SimulatedNetwork& network, Loop& loop, const EndPoint& local)
        : m_network(network), m_loop(loop), m_local(local) {
        m_network.m_sockets[local] = this;
    }
    ~Socket() override { m_network.m_sockets.erase(m_local); }

    EndPoint LocalEndPoint() const override { return m_local; }
    void StartReceiving(Receiver receiver) override { m_receiver = std::move(receiver); }

    std::error_code SendTo(const EndPoint& target, ByteView datagram) override {
        m_network.Send(m_local, target, Bytes(datagram.begin(), datagram.end()));
        return {};
    }

    void Receive(const Datagram& datagram) {
        m_loop.Invoke([&] { m_receiver({}, datagram.from, datagram.bytes); });
    }

private:
    SimulatedNetwork& m_network;
    Loop& m_loop;
    EndPoint m_local;
    Receiver m_receiver;
};

std::unique_ptr<ITimer> SimulatedNetwork::Loop::MakeTimer(std::function<void()> onFire) {
    return std::make_unique<Timer>(m_network, *this, std::move(onFire));
}

std::unique_ptr<IDatagramSocket> SimulatedNetwork::Loop::Bind(const EndPoint& local, const SocketOptions&,
                                                              std::error_code& error) {
    const EndPoint bound{local.Address == IpAddress() ? m_host : local.Address,
                         local.Port ? local.Port : m_network.m_nextFreePort++};
    if (!m_network.m_sockets.contains(bound)) return std::make_unique<Socket>(m_network, *this, bound);
    error = std::make_error_code(std::errc::address_in_use);
    return nullptr;
}

EndPoint At(const std::string& address, uint16_t port) {
    return {IpAddress::Parse(address).value(), port};
}

Bytes Numbered(uint32_t number, size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((number >> (i % 4 * 8)) + i / 4);
    return bytes;
}

std::unique_ptr<IEventLoop> SimulatedNetwork::MakeLoop(const std::string& host) {
    return std::make_unique<Loop>(*this, At(host, 0).Address);
}

void SimulatedNetwork::Send(const EndPoint& from, const EndPoint& to, Bytes bytes) {
    Datagram datagram{from, to, std::move(bytes), ElapsedMilliseconds()};
    sent.push_back(datagram);
    if (router && !router(datagram)) return;
    Schedule(m_now + Milliseconds(1), [this, datagram = std::move(datagram)] {
        if (const auto socket = m_sockets.find(datagram.to); socket != m_sockets.end())
            socket->second->Receive(datagram);
    });
}

void SimulatedNetwork::Advance(int64_t milliseconds) {
    const Ticks end = m_now + Milliseconds(milliseconds);
    while (!m_agenda.empty() && m_agenda.begin()->first <= end) {
        const auto due = m_agenda.extract(m_agenda.begin());
        m_now = std::max(m_now, due.key());
        due.mapped()();
    }
    m_now = end;
}

bool SimulatedNetwork::AdvanceUntil(const std::function<bool()>& isDone, int64_t limitMilliseconds) {
    for (; limitMilliseconds > 0; --limitMilliseconds) {
        if (isDone()) return true;
        Advance(1);
    }
    return isDone();
}

std::vector<Datagram> SimulatedNetwork::SentOfType(PacketType type, const EndPoint& from) const {
    std::vector<Datagram> matching;
    std::ranges::copy_if(sent, std::back_inserter(matching), [&](const Datagram& datagram) {
        return datagram.from == from && !datagram.bytes.empty() && datagram.Type() == type;
    });
    return matching;
}

std::vector<int64_t> SimulatedNetwork::TimesOf(PacketType type, const EndPoint& from) const {
    std::vector<int64_t> times;
    for (const Datagram& datagram : SentOfType(type, from)) times.push_back(datagram.milliseconds);
    return times;
}

size_t SimulatedNetwork::BusiestSecond(const EndPoint& from) const {
    std::deque<int64_t> second;
    size_t busiest = 0;
    for (const Datagram& datagram : sent) {
        if (datagram.from != from) continue;
        second.push_back(datagram.milliseconds);
        while (datagram.milliseconds - second.front() > 1000) second.pop_front();
        busiest = std::max(busiest, second.size());
    }
    return busiest;
}

} // namespace nerivo::test
