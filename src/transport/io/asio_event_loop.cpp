#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>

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
// Datagrams that one system call sends.
constexpr size_t SEND_BATCH = 64;
// What a turn sends itself, rather than hand it to the sending thread.
constexpr size_t SENT_AT_ONCE = 4;
// What the loop's thread may have handed to its sending thread and not yet seen sent before the manager holds back
// the sends handed over to it: some turns of a crowd's sends.
constexpr size_t MAX_HANDED_BYTES = 2 << 20;
// And before the protocol's own sends, resends among them, hold the loop's thread up too: the system cannot keep up.
constexpr size_t MOST_HANDED_BYTES = 2 * MAX_HANDED_BYTES;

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

// What the loop's sockets send during a turn: a server's turn sends to hundreds of peers, a datagram or two each, and
// the system's work for each datagram would take as long as all the rest of the protocol. So they wait until the turn
// ends, or until a batch is full, and go to threads of the loop's own, which send them in batches of system calls
// while the loop's thread gets on with the protocol. A crowd's datagrams keep one such thread busy, so there are two
// where the machine has the cores, each with its share of the destinations: a destination's datagrams all go through
// one of them, and leave in the order they were sent. Sends outside a turn, as from a call that waits for its answer
// or once the loop has stopped, leave at once and report their error.
class Outbox {
public:
    // Begins a turn, and ends it when destroyed. Turns nest.
    class Turn {
    public:
        explicit Turn(Outbox& outbox) : m_outbox(outbox) { ++m_outbox.m_depth; }
        ~Turn() {
            if (--m_outbox.m_depth == 0) m_outbox.HandOver();
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        Outbox& m_outbox;
    };

    Outbox() : m_laneCount(std::thread::hardware_concurrency() == 1 ? 1 : MOST_SENDING_THREADS) {}
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    ~Outbox() {
        {
            std::lock_guard lock(m_mutex);
            m_isStopping = true;
        }
        for (Lane& lane : Lanes()) {
            lane.work.notify_all();
            if (lane.thread.joinable()) lane.thread.join();
        }
    }

    // The handler stays with its socket, which waits until all that it was given is sent. Each sending thread calls it
    // for what it sent, so two may call it at once.
    std::error_code SendTo(udp::socket& socket, const IDatagramSocket::SentHandler& onSent, const udp::endpoint& target,
                           ByteView datagram) {
        if (m_depth == 0) {
            WaitUntilSent(); // What was sent before goes first.
            AsioError error;
            const size_t sent = socket.send_to(asio::buffer(datagram.data(), datagram.size()), target, 0, error);
            if (!error && onSent) onSent(sent);
            return FromAsio(error);
        }
        Lane& lane = m_lanes[LaneOf(target)];
        lane.queued.Add(socket.native_handle(), &onSent, target, datagram);
        ++m_queuedCount;
        if (lane.queued.entries.size() >= SEND_BATCH) {
            std::unique_lock lock(m_mutex);
            Give(lock, lane);
        }
        return {};
    }

    // During a turn: what the turn has sent so far leaves now, if it is a few datagrams and the threads have nothing in
    // hand, as at the end of a turn. For the reply to the datagram that woke the loop, which would otherwise wait for
    // the rest of the turn.
    void SendPromptly() {
        if (m_queuedCount == 0 || m_queuedCount > SENT_AT_ONCE) return;
        std::unique_lock lock(m_mutex);
        if (IsIdle()) SendAtOnce(lock);
    }

    // True while more than enough waits for a thread; onRoom is then called from one once each has taken that.
    bool IsBehind() {
        std::lock_guard lock(m_mutex);
        if (HasRoom()) return false;
        m_isRoomAwaited = true;
        return true;
    }

    // From any thread.
    bool IsRoomAwaited() const { return m_isRoomAwaited; }

    void SetRoomHandler(std::function<void()> onRoom) {
        std::lock_guard lock(m_mutex);
        m_onRoom = std::move(onRoom);
    }

    // Until the threads have sent all that the sockets were given. A socket is closed only after that.
    void WaitUntilSent() {
        HandOver();
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return IsIdle(); });
    }

private:
    static constexpr size_t MOST_SENDING_THREADS = 2;

    struct Batch {
        struct Entry {
            int socket;
            const IDatagramSocket::SentHandler* onSent;
            udp::endpoint target;
            size_t offset;
            size_t size;
        };
        std::vector<Entry> entries;
        std::vector<uint8_t> bytes;

        bool Empty() const { return entries.empty(); }
        void Clear() {
            entries.clear();
            bytes.clear();
        }
        void Add(int socket, const IDatagramSocket::SentHandler* onSent, const udp::endpoint& target,
                 ByteView datagram) {
            entries.push_back({socket, onSent, target, bytes.size(), datagram.size()});
            bytes.insert(bytes.end(), datagram.begin(), datagram.end());
        }
        void Append(const Batch& other) {
            const size_t base = bytes.size();
            bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
            for (Entry entry : other.entries) {
                entry.offset += base;
                entries.push_back(entry);
            }
        }
    };

    // A sending thread and its share of the destinations.
    struct Lane {
        Batch queued; // The loop's thread's own.
        Batch handed; // Guarded by the outbox's mutex, as is the rest.
        bool isSending = false;
        std::condition_variable work;
        std::thread thread;

        bool IsIdle() const { return handed.Empty() && !isSending; }
    };

    std::span<Lane> Lanes() { return std::span(m_lanes).first(m_laneCount); }

    // The address and port of a destination, mixed so that a crowd on one address spreads by its ports.
    size_t LaneOf(const udp::endpoint& target) const {
        if (m_laneCount == 1) return 0;
        uint64_t key = target.port();
        const sockaddr* address = target.data();
        if (address->sa_family == AF_INET) {
            key |= uint64_t{reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr} << 16;
        } else {
            const auto& bytes = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr;
            for (size_t index = 0; index < 16; index += 8) {
                uint64_t half = 0;
                std::memcpy(&half, bytes + index, 8);
                key ^= half * 0x9e3779b97f4a7c15ULL;
            }
        }
        key *= 0x9e3779b97f4a7c15ULL;
        return static_cast<size_t>((key >> 32) % m_laneCount);
    }

    // With the mutex held.
    bool HasRoom() {
        return std::ranges::all_of(Lanes(),
                                   [](const Lane& lane) { return lane.handed.bytes.size() < MAX_HANDED_BYTES; });
    }
    bool IsIdle() {
        return std::ranges::all_of(Lanes(), [](const Lane& lane) { return lane.IsIdle(); });
    }

    // A few datagrams, as a reply to one, leave at once while the threads have nothing in hand: waking one would make
    // the round trip wait for the scheduler. The loop's thread waiting here for a thread that cannot keep up would
    // stop reading its sockets meanwhile, and what arrived would reach its peer's game a tick late. So the manager
    // holds back the sends handed over to it instead (IsBehind), and only what the protocol sends itself, beyond that,
    // makes the loop's thread wait.
    void HandOver() {
        if (m_queuedCount == 0) return;
        std::unique_lock lock(m_mutex);
        if (m_queuedCount <= SENT_AT_ONCE && IsIdle()) return SendAtOnce(lock);
        for (Lane& lane : Lanes()) {
            if (!lane.queued.Empty()) Give(lock, lane);
        }
    }

    void SendAtOnce(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        for (Lane& lane : Lanes()) {
            Send(lane.queued);
            lane.queued.Clear();
        }
        m_queuedCount = 0;
    }

    void Give(std::unique_lock<std::mutex>& lock, Lane& lane) {
        m_changed.wait(lock, [&lane] { return lane.handed.bytes.size() < MOST_HANDED_BYTES; });
        m_queuedCount -= lane.queued.entries.size();
        if (lane.handed.Empty()) {
            std::swap(lane.handed, lane.queued);
        } else {
            lane.handed.Append(lane.queued);
        }
        lane.queued.Clear();
        if (!lane.thread.joinable()) {
            lane.thread = std::thread([this, &lane] { Run(lane); });
            pthread_setname_np(lane.thread.native_handle(), "nerivo-send");
        }
        lane.work.notify_one();
    }

    void Run(Lane& lane) {
        Batch sending;
        std::unique_lock lock(m_mutex);
        for (;;) {
            lane.work.wait(lock, [this, &lane] { return !lane.handed.Empty() || m_isStopping; });
            if (lane.handed.Empty()) return;
            std::swap(sending, lane.handed);
            lane.isSending = true;
            if (m_isRoomAwaited && HasRoom() && m_isRoomAwaited.exchange(false) && m_onRoom) m_onRoom();
            lock.unlock();
            m_changed.notify_all(); // There is room again.
            Send(sending);
            sending.Clear();
            lock.lock();
            lane.isSending = false;
            m_changed.notify_all();
        }
    }

    // A datagram that the system refuses, as when the socket is full, is lost, as it would have been sent alone. Its
    // socket is told of those that the system took.
    static void Send(Batch& batch) {
        std::array<mmsghdr, SEND_BATCH> messages{};
        std::array<iovec, SEND_BATCH> parts{};
        for (size_t next = 0; next < batch.entries.size();) {
            const int socket = batch.entries[next].socket;
            size_t count = 0;
            for (; count < SEND_BATCH && next + count < batch.entries.size(); ++count) {
                Batch::Entry& entry = batch.entries[next + count];
                if (entry.socket != socket) break;
                parts[count] = {batch.bytes.data() + entry.offset, entry.size};
                messages[count] = {};
                messages[count].msg_hdr.msg_name = entry.target.data();
                messages[count].msg_hdr.msg_namelen = static_cast<socklen_t>(entry.target.size());
                messages[count].msg_hdr.msg_iov = &parts[count];
                messages[count].msg_hdr.msg_iovlen = 1;
            }
            const int sent =
                sendmmsg(socket, messages.data(), static_cast<unsigned>(count), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (const IDatagramSocket::SentHandler& onSent = *batch.entries[next].onSent) {
                for (int index = 0; index < sent; ++index) onSent(messages[static_cast<size_t>(index)].msg_len);
            }
            next += sent > 0 ? static_cast<size_t>(sent) : 1;
        }
    }

    int m_depth = 0;
    size_t m_queuedCount = 0; // The loop's thread's own, as are the lanes' queued batches.

    std::mutex m_mutex;
    std::condition_variable m_changed; // Room, and all sent.
    const size_t m_laneCount;
    std::array<Lane, MOST_SENDING_THREADS> m_lanes;
    bool m_isStopping = false;
    std::atomic<bool> m_isRoomAwaited = false;
    std::function<void()> m_onRoom;
};

// A completion may be queued already when its socket or timer is destroyed, so both keep their state in a block that
// the completion shares.
class AsioSocket final : public IDatagramSocket {
public:
    AsioSocket(udp::socket socket, bool isV6, Outbox& outbox)
        : m_state(std::make_shared<State>(std::move(socket), outbox)), m_isV6(isV6) {}

    ~AsioSocket() override {
        m_state->outbox.WaitUntilSent();
        AsioError ignored;
        m_state->socket.close(ignored);
    }

    EndPoint LocalEndPoint() const override { return FromAsio(m_state->socket.local_endpoint()); }

    void StartReceiving(Receiver receiver) override {
        m_state->receiver = std::move(receiver);
        Receive(m_state);
    }

    std::error_code SendTo(const EndPoint& target, ByteView datagram) override {
        return m_state->outbox.SendTo(m_state->socket, m_state->onSent, ToAsio(target, m_isV6), datagram);
    }

    bool SetSentHandler(SentHandler handler) override {
        m_state->onSent = std::move(handler);
        return true;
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
        State(udp::socket opened, Outbox& outbox) : socket(std::move(opened)), outbox(outbox) {}

        udp::socket socket;
        Outbox& outbox;
        SentHandler onSent;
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
                                             {
                                                 const Outbox::Turn turn(state->outbox);
                                                 DeliverBurst(*state, error, size);
                                             }
                                             Receive(state);
                                         });
    }

    // What the first datagram's handler sends leaves before the socket is read again: on a quiet line that is the reply
    // that the peer waits for, and the read that follows only finds the socket empty. What the rest of the burst sends
    // goes at the end of the turn, in batches.
    static void DeliverBurst(State& state, AsioError error, size_t size) {
        for (int count = 1; error != asio::error::would_block; ++count) {
            state.receiver(FromAsio(error), FromAsio(state.source), ByteView(state.buffer.data(), size));
            if (count == 1) state.outbox.SendPromptly();
            if (count == DATAGRAMS_PER_TURN) return;
            size = state.socket.receive_from(asio::buffer(state.buffer), state.source, 0, error);
        }
    }

    std::shared_ptr<State> m_state;
    bool m_isV6;
};

class AsioTimer final : public ITimer {
public:
    AsioTimer(asio::io_context& context, Outbox& outbox, std::function<void()> onFire)
        : m_timer(context), m_state(std::make_shared<State>(State{[&outbox, onFire = std::move(onFire)] {
              const Outbox::Turn turn(outbox);
              onFire();
          }})) {}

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
    AsioEventLoop() {
        m_outbox.SetRoomHandler([this] { PostWake(); });
    }
    ~AsioEventLoop() override {
        Stop();
        m_outbox.SetRoomHandler(nullptr); // The context goes before the outbox's thread.
    }

    Ticks Now() const override {
        return std::chrono::duration_cast<TickDuration>(Clock::now().time_since_epoch()).count();
    }

    std::unique_ptr<ITimer> MakeTimer(std::function<void()> onFire) override {
        return std::make_unique<AsioTimer>(m_context, m_outbox, std::move(onFire));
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
            return std::make_unique<AsioSocket>(std::move(socket), isV6, m_outbox);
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

    // While the manager waits for the outbox's room, the outbox wakes it: the sends handed over meanwhile would only
    // wake it to find no room, at the cost of a system call each to the thread that hands them over.
    void Wake() override {
        if (!m_outbox.IsRoomAwaited()) PostWake();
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

    bool IsSendingBehind() override { return m_outbox.IsBehind(); }

private:
    void PostWake() {
        if (m_isWakeQueued.exchange(true)) return;
        asio::post(m_context, asio::bind_allocator(WakeAllocator<void>(m_wakeBlock), [this] {
                       m_isWakeQueued = false;
                       const Outbox::Turn turn(m_outbox);
                       m_onWake();
                   }));
    }

    static inline thread_local const AsioEventLoop* s_current = nullptr;

    WakeBlock m_wakeBlock; // Before the context, which may still hold a wake when it is destroyed.
    WakeBlock m_stopBlock; // So that stopping, which the destructor does, cannot fail for want of memory.
    std::atomic<bool> m_isWakeQueued = false;
    std::function<void()> m_onWake;
    Outbox m_outbox; // Before the context and the sockets, whose completions reach it.
    asio::io_context m_context{1};
    std::recursive_mutex m_threadMutex; // Keeps a stop from stranding an Invoke.
    std::thread m_thread;
};

} // namespace

std::unique_ptr<IEventLoop> MakeAsioEventLoop() {
    return std::make_unique<AsioEventLoop>();
}

} // namespace nerivo
