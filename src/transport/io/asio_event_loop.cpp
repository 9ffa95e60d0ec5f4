#include <array>
#include <atomic>
#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <future>
#include <thread>

#include "transport/io/event_loop.h"

namespace nerivo {
namespace {

namespace asio = boost::asio;
using asio::ip::udp;
using AsioError = boost::system::error_code;
using Clock = std::chrono::steady_clock;
using TickDuration = std::chrono::duration<Ticks, std::ratio<1, TicksPerSecond>>;

constexpr size_t RECEIVE_BUFFER_SIZE = 65535;

// Enough to spare a trip through the reactor for each datagram of a burst, too few to starve the timers.
constexpr int DATAGRAMS_PER_TURN = 64;

udp::endpoint ToAsio(const EndPoint& endPoint, bool isV6Socket) {
    const IpAddress& address = endPoint.Address;
    if (address.IsV6()) {
        asio::ip::address_v6::bytes_type bytes{};
        std::ranges::copy(address.Bytes(), bytes.begin());
        return {asio::ip::address_v6(bytes, address.ScopeId()), endPoint.Port};
    }
    asio::ip::address_v4::bytes_type bytes{};
    std::copy_n(address.Bytes().begin(), bytes.size(), bytes.begin());
    const asio::ip::address_v4 v4(bytes);
    if (isV6Socket) return {asio::ip::make_address_v6(asio::ip::v4_mapped, v4), endPoint.Port};
    return {v4, endPoint.Port};
}

EndPoint FromAsio(const udp::endpoint& endPoint) {
    const asio::ip::address address = endPoint.address();
    if (address.is_v4()) return {IpAddress(address.to_v4().to_bytes()), endPoint.port()};
    return {IpAddress(address.to_v6().to_bytes(), address.to_v6().scope_id()), endPoint.port()};
}

std::error_code FromAsio(const AsioError& error) {
    return error ? std::error_code(error.value(), std::system_category()) : std::error_code();
}

// A completion may be queued already when its socket or timer is destroyed, so both keep their state in a block that
// the completion shares.
class AsioSocket final : public IDatagramSocket {
public:
    AsioSocket(udp::socket socket, bool isV6) : m_state(std::make_shared<State>(std::move(socket))), m_isV6(isV6) {}

    ~AsioSocket() override {
        AsioError ignored;
        m_state->socket.close(ignored);
    }

    EndPoint LocalEndPoint() const override { return FromAsio(m_state->socket.local_endpoint()); }

    void StartReceiving(Receiver receiver) override {
        m_state->receiver = std::move(receiver);
        Receive(m_state);
    }

    std::error_code SendTo(const EndPoint& target, ByteView datagram) override {
        AsioError error;
        m_state->socket.send_to(asio::buffer(datagram.data(), datagram.size()), ToAsio(target, m_isV6), 0, error);
        return FromAsio(error);
    }

    // Into a buffer of its own: the one of the receive in progress may hold a datagram that is yet to be delivered.
    void ReceiveWaiting() override {
        State& state = *m_state;
        if (!state.receiver) return;
        for (int count = 0; count < DATAGRAMS_PER_TURN; ++count) {
            AsioError error;
            const size_t size =
                state.socket.receive_from(asio::buffer(state.waitingBuffer), state.waitingSource, 0, error);
            if (error == asio::error::would_block || error == asio::error::bad_descriptor) return;
            state.receiver(FromAsio(error), FromAsio(state.waitingSource), ByteView(state.waitingBuffer.data(), size));
        }
    }

private:
    struct State {
        explicit State(udp::socket opened) : socket(std::move(opened)) {}

        udp::socket socket;
        Receiver receiver;
        udp::endpoint source;
        std::array<uint8_t, RECEIVE_BUFFER_SIZE> buffer;
        udp::endpoint waitingSource;
        std::array<uint8_t, RECEIVE_BUFFER_SIZE> waitingBuffer;
    };

    static void Receive(const std::shared_ptr<State>& state) {
        state->socket.async_receive_from(asio::buffer(state->buffer), state->source,
                                         [state](AsioError error, size_t size) {
                                             if (!state->socket.is_open()) return;
                                             DeliverBurst(*state, error, size);
                                             Receive(state);
                                         });
    }

    static void DeliverBurst(State& state, AsioError error, size_t size) {
        for (int count = 1; error != asio::error::would_block; ++count) {
            state.receiver(FromAsio(error), FromAsio(state.source), ByteView(state.buffer.data(), size));
            if (count == DATAGRAMS_PER_TURN) return;
            size = state.socket.receive_from(asio::buffer(state.buffer), state.source, 0, error);
        }
    }

    std::shared_ptr<State> m_state;
    bool m_isV6;
};

class AsioTimer final : public ITimer {
public:
    AsioTimer(asio::io_context& context, std::function<void()> onFire)
        : m_timer(context), m_state(std::make_shared<State>(State{std::move(onFire)})) {}

    ~AsioTimer() override { ++m_state->generation; }

    void FireAt(Ticks deadline) override {
        m_timer.expires_at(Clock::time_point(TickDuration(deadline)));
        m_timer.async_wait([state = m_state, generation = ++m_state->generation](AsioError) {
            if (state->generation == generation) state->onFire();
        });
    }

private:
    struct State {
        std::function<void()> onFire;
        uint64_t generation = 0;
    };

    asio::steady_timer m_timer;
    std::shared_ptr<State> m_state;
};

// Asio recycles handler memory only on its own threads. At most one wake is ever queued, so one block serves them all;
// the same goes for the stop.
struct alignas(std::max_align_t) WakeBlock {
    std::byte bytes[256];
};

template <class T>
struct WakeAllocator {
    using value_type = T;

    explicit WakeAllocator(WakeBlock& storage) : block(&storage) {}
    template <class Other>
    WakeAllocator(const WakeAllocator<Other>& other) : block(other.block) {}

    T* allocate(size_t) {
        static_assert(sizeof(T) <= sizeof(WakeBlock));
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T*, size_t) {}
    bool operator==(const WakeAllocator&) const = default;

    WakeBlock* block;
};

class AsioEventLoop final : public IEventLoop {
public:
    ~AsioEventLoop() override { Stop(); }

    Ticks Now() const override {
        return std::chrono::duration_cast<TickDuration>(Clock::now().time_since_epoch()).count();
    }

    std::unique_ptr<ITimer> MakeTimer(std::function<void()> onFire) override {
        return std::make_unique<AsioTimer>(m_context, std::move(onFire));
    }

    std::unique_ptr<IDatagramSocket> Bind(const EndPoint& local, const SocketOptions& options,
                                          std::error_code& error) override {
        const bool isV6 = local.Address.IsV6();
        try {
            udp::socket socket(m_context, isV6 ? udp::v6() : udp::v4());
            if (isV6) socket.set_option(asio::ip::v6_only(options.IsV6Only));
            if (options.ReceiveBufferBytes != 0)
                socket.set_option(udp::socket::receive_buffer_size(options.ReceiveBufferBytes));
            if (options.SendBufferBytes != 0) socket.set_option(udp::socket::send_buffer_size(options.SendBufferBytes));
            socket.non_blocking(true);
            socket.bind(ToAsio(local, isV6));
            return std::make_unique<AsioSocket>(std::move(socket), isV6);
        } catch (const boost::system::system_error& failure) {
            error = FromAsio(failure.code());
            return nullptr;
        }
    }

    void Start(std::function<void()> onWake) override {
        std::lock_guard lock(m_threadMutex);
        m_onWake = std::move(onWake);
        m_context.restart();
        m_thread = std::thread([this] {
            s_current = this;
            const auto keepRunning = asio::make_work_guard(m_context);
            m_context.run();
        });
    }

    void Stop() override {
        std::lock_guard lock(m_threadMutex);
        if (!m_thread.joinable()) return;
        asio::post(m_context, asio::bind_allocator(WakeAllocator<void>(m_stopBlock), [this] { m_context.stop(); }));
        m_thread.join();
    }

    void Wake() override {
        if (m_isWakeQueued.exchange(true)) return;
        asio::post(m_context, asio::bind_allocator(WakeAllocator<void>(m_wakeBlock), [this] {
                       m_isWakeQueued = false;
                       m_onWake();
                   }));
    }

    void Invoke(const std::function<void()>& work) override {
        if (IsCurrentThread()) return work();
        std::lock_guard lock(m_threadMutex);
        if (!m_thread.joinable()) return work();
        const auto task = std::make_shared<std::packaged_task<void()>>(std::cref(work));
        std::future<void> done = task->get_future();
        asio::post(m_context, [task] { (*task)(); });
        done.get();
    }

    bool IsCurrentThread() const override { return s_current == this; }

private:
    static inline thread_local const AsioEventLoop* s_current = nullptr;

    WakeBlock m_wakeBlock; // Before the context, which may still hold a wake when it is destroyed.
    WakeBlock m_stopBlock; // So that stopping, which the destructor does, cannot fail for want of memory.
    std::atomic<bool> m_isWakeQueued = false;
    std::function<void()> m_onWake;
    asio::io_context m_context{1};
    std::recursive_mutex m_threadMutex; // Keeps a stop from stranding an Invoke.
    std::thread m_thread;
};

} // namespace

std::unique_ptr<IEventLoop> MakeAsioEventLoop() {
    return std::make_unique<AsioEventLoop>();
}

} // namespace nerivo
