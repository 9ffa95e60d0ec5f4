#include "clients/stepped_loop.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pimlet {
namespace {

constexpr uint64_t IP_AND_UDP_HEADERS = 28;
constexpr nerivo::Ticks NEVER = INT64_MAX;

using TickDuration = std::chrono::duration<nerivo::Ticks, std::ratio<1, nerivo::TicksPerSecond>>;

std::error_code LastError() {
    return {errno, std::system_category()};
}

sockaddr_in ToSystem(const nerivo::EndPoint& endPoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endPoint.Port);
    std::memcpy(&address.sin_addr, endPoint.Address.Bytes().data(), 4);
    return address;
}

nerivo::EndPoint FromSystem(const sockaddr_in& address) {
    return {nerivo::IpAddress(std::span(reinterpret_cast<const uint8_t*>(&address.sin_addr), 4)),
            ntohs(address.sin_port)};
}

} // namespace

class SteppedLoop::Socket final : public nerivo::IDatagramSocket {
public:
    Socket(SteppedLoop& owner, int fd) : m_owner(owner), m_fd(fd) {
        std::lock_guard lock(m_owner.m_mutex);
        m_owner.m_sockets.push_back(this);
    }
    ~Socket() override {
        std::lock_guard lock(m_owner.m_mutex);
        std::erase(m_owner.m_sockets, this);
        close(m_fd);
    }

    nerivo::EndPoint LocalEndPoint() const override {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        return FromSystem(address);
    }

    void StartReceiving(Receiver receiver) override { m_receiver = std::move(receiver); }

    std::error_code SendTo(const nerivo::EndPoint& target, nerivo::ByteView datagram) override {
        const sockaddr_in address = ToSystem(target);
        const ssize_t sent = sendto(m_fd, datagram.data(), datagram.size(), MSG_DONTWAIT,
                                    reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return sent < 0 ? LastError() : std::error_code();
    }

    void ReceiveAll(std::vector<uint8_t>& buffer, std::atomic<uint64_t>& receivedBytes) {
        if (!m_receiver) return;
        for (;;) {
            sockaddr_in source{};
            socklen_t length = sizeof source;
            const ssize_t size = recvfrom(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&source), &length);
            if (size < 0) return;
            receivedBytes.fetch_add(static_cast<uint64_t>(size) + IP_AND_UDP_HEADERS, std::memory_order_relaxed);
            m_receiver({}, FromSystem(source), nerivo::ByteView(buffer.data(), static_cast<size_t>(size)));
        }
    }

private:
    SteppedLoop& m_owner;
    int m_fd;
    Receiver m_receiver;
};

class SteppedLoop::Timer final : public nerivo::ITimer {
public:
    Timer(SteppedLoop& owner, std::function<void()> onFire) : m_owner(owner), m_onFire(std::move(onFire)) {
        std::lock_guard lock(m_owner.m_mutex);
        m_owner.m_timers.push_back(this);
    }
    ~Timer() override {
        std::lock_guard lock(m_owner.m_mutex);
        std::erase(m_owner.m_timers, this);
    }

    void FireAt(nerivo::Ticks deadline) override { m_deadline = deadline; }

    // Once, if it is due.
    void FireIfDue(nerivo::Ticks now) {
        if (m_deadline > now) return;
        m_deadline = NEVER;
        m_onFire();
    }

private:
    SteppedLoop& m_owner;
    std::function<void()> m_onFire;
    nerivo::Ticks m_deadline = NEVER;
};

class SteppedLoop::Loop final : public nerivo::IEventLoop {
public:
    explicit Loop(SteppedLoop& owner) : m_owner(owner) {}

    nerivo::Ticks Now() const override {
        return std::chrono::duration_cast<TickDuration>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    std::unique_ptr<nerivo::ITimer> MakeTimer(std::function<void()> onFire) override {
        return std::make_unique<Timer>(m_owner, std::move(onFire));
    }

    // IPv4 alone, which is all that the bench dials.
    std::unique_ptr<nerivo::IDatagramSocket> Bind(const nerivo::EndPoint& local, const nerivo::SocketOptions& options,
                                                  std::error_code& error) override {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = LastError();
            return nullptr;
        }
        if (options.ReceiveBufferBytes != 0)
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &options.ReceiveBufferBytes, sizeof options.ReceiveBufferBytes);
        const sockaddr_in address = ToSystem(local);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            error = LastError();
            close(fd);
            return nullptr;
        }
        return std::make_unique<Socket>(m_owner, fd);
    }

    void Start(std::function<void()> onWake) override {
        std::lock_guard lock(m_owner.m_mutex);
        m_owner.m_onWake = std::move(onWake);
    }

    void Stop() override {
        std::lock_guard lock(m_owner.m_mutex);
        m_owner.m_onWake = nullptr;
    }

    void Wake() override { m_owner.m_isWakeDue = true; }

    void Invoke(const std::function<void()>& work) override {
        std::lock_guard lock(m_owner.m_mutex);
        work();
    }

    bool IsCurrentThread() const override { return m_owner.m_owner.load() == std::this_thread::get_id(); }

private:
    SteppedLoop& m_owner;
};

std::unique_ptr<nerivo::IEventLoop> SteppedLoop::MakeLoop() {
    return std::make_unique<Loop>(*this);
}

void SteppedLoop::Step() {
    std::lock_guard lock(m_mutex);
    m_owner = std::this_thread::get_id();
    const auto done = [this](void*) { m_owner = std::thread::id(); };
    const std::unique_ptr<void, decltype(done)> stepping(this, done);
    // A handler may close a socket or a timer, so each list is walked over a copy.
    for (Socket* socket : std::vector(m_sockets)) {
        if (std::ranges::count(m_sockets, socket)) socket->ReceiveAll(m_buffer, m_receivedBytes);
    }
    const nerivo::Ticks now =
        std::chrono::duration_cast<TickDuration>(std::chrono::steady_clock::now().time_since_epoch()).count();
    for (Timer* timer : std::vector(m_timers)) {
        if (std::ranges::count(m_timers, timer)) timer->FireIfDue(now);
    }
    if (m_isWakeDue.exchange(false) && m_onWake) m_onWake();
}

} // namespace pimlet
