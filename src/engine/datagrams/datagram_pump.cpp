#include "engine/datagrams/datagram_pump.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>

#include <dlfcn.h>
#include <enet/enet.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pimlet {
namespace {

constexpr size_t MAX_DATAGRAM_SIZE = ENET_PROTOCOL_MAXIMUM_MTU;
// Datagrams to one system call.
constexpr unsigned BATCH = 64;
// Enough for a crowd's frame; the rest waits in the socket for the next.
constexpr int MAX_BATCHES_PER_COLLECT = 256;
// What the thread holds for a main thread that does not collect, as when the process is paused: about what the socket
// itself holds. Beyond it, datagrams wait in the socket, which drops them once it is full, as it would without a pump.
constexpr size_t MAX_RECEIVED_BYTES = 8 * 1024 * 1024;
// How long the sending of what was handed over at once may wait for room in the socket, in all. A datagram that finds
// none after that is given up at once, as ENet gives it up. A client of this process waits as long for the server.
constexpr auto SEND_ROOM_WAIT = std::chrono::milliseconds(50);
constexpr size_t MAX_PUMPS = 16;
// Between reads of the socket, at most: a crowd's datagrams of a millisecond fill two batches.
constexpr int RECEIVE_PAUSE_MS = 1;
// At 2,000 clients one thread that both sent and received was at a core, most of it the system's delivery on loopback,
// and the main thread read much of what arrived itself. Once it fell behind, the late acknowledgements and the resends
// that followed kept it there.
constexpr unsigned SENDING_THREADS = 2;
constexpr int RESERVED = -1;

// Slot by slot, a served socket (plus one, so that zero is a free slot) and its pump. Sends of any thread look here.
std::array<std::atomic<int>, MAX_PUMPS> g_servedSockets{};
std::array<std::atomic<DatagramPump*>, MAX_PUMPS> g_pumps{};

// Datagrams handed to some pump's thread and not yet sent.
std::atomic<size_t> g_unsent = 0;
std::mutex g_unsentMutex;
std::condition_variable g_allSent;

sockaddr_in ToSystem(const ENetAddress& address) {
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_port = htons(address.port);
    system.sin_addr.s_addr = address.host;
    return system;
}

// The socket on which CanServe watches ENet reach this program's functions.
struct {
    std::atomic<int> socket = -1;
    std::atomic<bool> sent = false, received = false;
} g_probe;

void NoteProbe(int socket, std::atomic<bool>& reached) {
    if (socket == g_probe.socket.load(std::memory_order_relaxed)) reached = true;
}

bool IsRetryable(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS || error == EINTR;
}

} // namespace

// That the dynamic linker finds this program's functions first does not yet mean that ENet calls them: a library
// linked to bind its own calls within itself (-Bsymbolic) keeps using its own. A pump beside such an ENet would take
// datagrams out of the socket that ENet never sees, so an ENet host of its own is asked to send and to receive once.
bool DatagramPump::CanServe() {
    static const bool canServe = [] {
        if (dlsym(RTLD_DEFAULT, "enet_socket_send") != reinterpret_cast<void*>(&enet_socket_send) ||
            dlsym(RTLD_DEFAULT, "enet_socket_receive") != reinterpret_cast<void*>(&enet_socket_receive)) {
            return false;
        }
        ENetAddress loopback{ENET_HOST_ANY, 0};
        if (enet_address_set_host_ip(&loopback, "127.0.0.1") != 0) return false;
        ENetHost* host = enet_host_create(&loopback, 1, 1, 0, 0);
        if (!host) return false;
        g_probe.socket = host->socket;
        enet_host_connect(host, &host->address, 1, 0);
        enet_host_flush(host);
        ENetEvent event;
        enet_host_service(host, &event, 0);
        g_probe.socket = -1;
        enet_host_destroy(host);
        return g_probe.sent.load() && g_probe.received.load();
    }();
    return canServe;
}

DatagramPump* DatagramPump::Serving(int socket) {
    for (size_t slot = 0; slot < MAX_PUMPS; ++slot) {
        if (g_servedSockets[slot].load(std::memory_order_acquire) == socket + 1) {
            return g_pumps[slot].load(std::memory_order_relaxed);
        }
    }
    return nullptr;
}

void DatagramPump::WaitUntilSent() {
    if (g_unsent.load() == 0) return;
    std::unique_lock lock(g_unsentMutex);
    g_allSent.wait(lock, [] { return g_unsent.load() == 0; });
}

std::unique_ptr<DatagramPump> DatagramPump::Serve(int socket) {
    if (!CanServe()) return nullptr;
    for (size_t slot = 0; slot < MAX_PUMPS; ++slot) {
        int free = 0;
        if (g_servedSockets[slot].compare_exchange_strong(free, RESERVED)) {
            return std::unique_ptr<DatagramPump>(new DatagramPump(socket, slot));
        }
    }
    return nullptr;
}

DatagramPump::DatagramPump(int socket, size_t slot)
    : m_socket(socket),
      m_slot(slot),
      m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      m_scratch(std::make_unique_for_overwrite<uint8_t[]>(BATCH * MAX_DATAGRAM_SIZE)) {
    for (unsigned lane = 0; lane < (std::thread::hardware_concurrency() > 1 ? SENDING_THREADS : 1); ++lane) {
        Lane& added = *m_lanes.emplace_back(std::make_unique<Lane>());
        added.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        added.thread = std::thread([this, &added] { RunLane(added); });
        pthread_setname_np(added.thread.native_handle(), "datagrams-out");
    }
    g_pumps[m_slot].store(this, std::memory_order_relaxed);
    g_servedSockets[m_slot].store(socket + 1, std::memory_order_release);
    m_thread = std::thread([this] { Run(); });
    pthread_setname_np(m_thread.native_handle(), "datagrams");
}

DatagramPump::~DatagramPump() {
    HandOver();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    Ring(m_wake);
    m_thread.join();
    for (const std::unique_ptr<Lane>& lane : m_lanes) {
        {
            std::lock_guard lock(lane->mutex);
            lane->stopping = true;
        }
        Ring(lane->wake);
        lane->thread.join();
        close(lane->wake);
    }
    g_servedSockets[m_slot].store(0, std::memory_order_release);
    close(m_wake);
}

// A destination always goes to the same thread, so that its datagrams leave in order.
DatagramPump::Datagrams& DatagramPump::OutgoingFor(const sockaddr_in& target) {
    if (m_lanes.size() == 1) return m_lanes[0]->outgoing;
    const uint32_t mixed = (target.sin_addr.s_addr ^ (uint32_t{target.sin_port} << 16 | target.sin_port)) * 0x9E3779B1u;
    return m_lanes[(mixed >> 16) % m_lanes.size()]->outgoing;
}

void DatagramPump::Queue(const sockaddr_in& target, const iovec* parts, size_t count) {
    Datagrams& outgoing = OutgoingFor(target);
    Datagrams::Entry& entry = outgoing.entries.emplace_back(target, outgoing.bytes.size(), 0);
    for (size_t part = 0; part < count; ++part) {
        const auto* data = static_cast<const uint8_t*>(parts[part].iov_base);
        outgoing.bytes.insert(outgoing.bytes.end(), data, data + parts[part].iov_len);
        entry.size += parts[part].iov_len;
    }
}

bool DatagramPump::Give(Datagrams& outgoing, Datagrams& toSend, std::mutex& mutex) {
    if (outgoing.Empty()) return false;
    g_unsent += outgoing.entries.size();
    {
        std::lock_guard lock(mutex);
        if (toSend.Empty()) {
            std::swap(toSend, outgoing);
        } else {
            toSend.Append(outgoing);
        }
    }
    outgoing.Clear();
    return true;
}

void DatagramPump::HandOver() {
    for (const std::unique_ptr<Lane>& lane : m_lanes) {
        if (Give(lane->outgoing, lane->toSend, lane->mutex)) Ring(lane->wake);
    }
}

void DatagramPump::Collect() {
    const bool allRead = m_read == m_reading.entries.size();
    if (allRead) {
        m_reading.Clear();
        m_read = 0;
    }
    std::lock_guard lock(m_mutex);
    const bool wasFull = IsFull();
    for (int batch = 0; batch < MAX_BATCHES_PER_COLLECT && ReceiveBatch(); ++batch) {
    }
    if (allRead) {
        std::swap(m_reading, m_received);
    } else {
        m_reading.Append(m_received);
        m_received.Clear();
    }
    if (wasFull) Ring(m_wake);
}

size_t DatagramPump::Take(sockaddr_in& source, void* buffer, size_t capacity) {
    while (m_read < m_reading.entries.size()) {
        const Datagrams::Entry& entry = m_reading.entries[m_read++];
        if (entry.size > capacity) continue;
        source = entry.address;
        std::memcpy(buffer, m_reading.bytes.data() + entry.offset, entry.size);
        return entry.size;
    }
    return 0;
}

void DatagramPump::Run() {
    for (;;) {
        bool full = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            full = IsFull();
        }
        std::array<pollfd, 2> waits{{{m_wake, POLLIN, 0}, {m_socket, static_cast<short>(full ? 0 : POLLIN), 0}}};
        poll(waits.data(), waits.size(), -1);
        if (waits[0].revents & POLLIN) {
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_wake, &wakes, sizeof wakes);
        }
        // An error on the socket is read, which clears it, and then waits out the pause like any batch; a thread that
        // went back to poll at once would spin on it.
        if (!waits[1].revents) continue;
        // A batch at a time, so that a frame that collects waits for one at most.
        for (bool more = true; more;) {
            std::lock_guard lock(m_mutex);
            more = !IsFull() && ReceiveBatch();
        }
        // A crowd's datagrams come one by one, and woken for each the thread would switch in and out some 50,000
        // times a second. The main thread reads only once a frame, and takes what is left in the socket itself.
        pollfd wake{m_wake, POLLIN, 0};
        poll(&wake, 1, RECEIVE_PAUSE_MS);
    }
}

void DatagramPump::RunLane(Lane& lane) {
    Datagrams sending;
    for (;;) {
        {
            std::lock_guard lock(lane.mutex);
            std::swap(sending, lane.toSend);
            if (sending.Empty() && lane.stopping) return;
        }
        if (sending.Empty()) {
            pollfd wake{lane.wake, POLLIN, 0};
            poll(&wake, 1, -1);
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t read = ::read(lane.wake, &wakes, sizeof wakes);
            continue;
        }
        SendAll(sending);
        {
            std::lock_guard lock(g_unsentMutex);
            g_unsent -= sending.entries.size();
        }
        g_allSent.notify_all();
        sending.Clear();
    }
}

void DatagramPump::SendAll(const Datagrams& datagrams) {
    std::array<mmsghdr, BATCH> messages{};
    std::array<iovec, BATCH> parts{};
    const auto deadline = std::chrono::steady_clock::now() + SEND_ROOM_WAIT;
    for (size_t next = 0; next < datagrams.entries.size();) {
        const size_t count = std::min<size_t>(BATCH, datagrams.entries.size() - next);
        for (size_t index = 0; index < count; ++index) {
            const Datagrams::Entry& entry = datagrams.entries[next + index];
            // The system only reads what these point at.
            parts[index] = {const_cast<uint8_t*>(datagrams.bytes.data() + entry.offset), entry.size};
            messages[index] = {};
            messages[index].msg_hdr.msg_name = const_cast<sockaddr_in*>(&entry.address);
            messages[index].msg_hdr.msg_namelen = sizeof entry.address;
            messages[index].msg_hdr.msg_iov = &parts[index];
            messages[index].msg_hdr.msg_iovlen = 1;
        }
        const int sent = sendmmsg(m_socket, messages.data(), static_cast<unsigned>(count), MSG_NOSIGNAL);
        if (sent > 0) {
            next += static_cast<size_t>(sent);
            continue;
        }
        if (errno == EINTR) continue;
        if (IsRetryable(errno)) {
            pollfd room{m_socket, POLLOUT, 0};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() > 0 && poll(&room, 1, static_cast<int>(left.count())) > 0) continue;
        }
        ++next; // It cannot go. ENet sends again what must arrive.
    }
}

bool DatagramPump::ReceiveBatch() {
    std::array<mmsghdr, BATCH> messages{};
    std::array<iovec, BATCH> parts{};
    std::array<sockaddr_in, BATCH> sources{};
    for (size_t index = 0; index < BATCH; ++index) {
        parts[index] = {m_scratch.get() + index * MAX_DATAGRAM_SIZE, MAX_DATAGRAM_SIZE};
        messages[index].msg_hdr.msg_name = &sources[index];
        messages[index].msg_hdr.msg_namelen = sizeof sources[index];
        messages[index].msg_hdr.msg_iov = &parts[index];
        messages[index].msg_hdr.msg_iovlen = 1;
    }
    const int count = recvmmsg(m_socket, messages.data(), BATCH, MSG_DONTWAIT, nullptr);
    for (int index = 0; index < count; ++index) {
        const msghdr& header = messages[index].msg_hdr;
        if ((header.msg_flags & MSG_TRUNC) || header.msg_namelen != sizeof(sockaddr_in)) continue;
        m_received.Add(sources[index], m_scratch.get() + index * MAX_DATAGRAM_SIZE, messages[index].msg_len);
    }
    return count == static_cast<int>(BATCH);
}

void DatagramPump::Ring(int wake) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
}

bool DatagramPump::IsFull() const {
    return m_received.bytes.size() >= MAX_RECEIVED_BYTES;
}

void DatagramPump::Datagrams::Clear() {
    bytes.clear();
    entries.clear();
}

void DatagramPump::Datagrams::Add(const sockaddr_in& address, const uint8_t* data, size_t size) {
    entries.push_back({address, bytes.size(), size});
    bytes.insert(bytes.end(), data, data + size);
}

void DatagramPump::Datagrams::Append(const Datagrams& other) {
    const size_t base = bytes.size();
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    for (Entry entry : other.entries) {
        entry.offset += base;
        entries.push_back(entry);
    }
}

} // namespace pimlet

// ENet's own socket functions, in the program's place. They are called on whichever thread runs that ENet host.

extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                                size_t count) {
    pimlet::NoteProbe(socket, pimlet::g_probe.sent);
    std::array<iovec, ENET_BUFFER_MAXIMUM> parts{};
    if (count > parts.size()) return -1;
    size_t total = 0;
    for (size_t part = 0; part < count; ++part) {
        parts[part] = {buffers[part].data, buffers[part].dataLength};
        total += buffers[part].dataLength;
    }
    sockaddr_in target = address ? pimlet::ToSystem(*address) : sockaddr_in{};
    if (pimlet::DatagramPump* pump = address ? pimlet::DatagramPump::Serving(socket) : nullptr) {
        pump->Queue(target, parts.data(), count);
        return static_cast<int>(total);
    }

    msghdr message{};
    if (address) {
        message.msg_name = &target;
        message.msg_namelen = sizeof target;
    }
    message.msg_iov = parts.data();
    message.msg_iovlen = count;
    const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t count) {
    pimlet::NoteProbe(socket, pimlet::g_probe.received);
    if (count == 0) return -1;
    sockaddr_in source{};
    if (pimlet::DatagramPump* pump = pimlet::DatagramPump::Serving(socket)) {
        const size_t size = pump->Take(source, buffers[0].data, buffers[0].dataLength);
        if (size > 0 && address) {
            address->host = source.sin_addr.s_addr;
            address->port = ntohs(source.sin_port);
        }
        return static_cast<int>(size);
    }

    std::array<iovec, ENET_BUFFER_MAXIMUM> parts{};
    if (count > parts.size()) return -1;
    for (size_t part = 0; part < count; ++part) parts[part] = {buffers[part].data, buffers[part].dataLength};
    msghdr message{};
    message.msg_name = &source;
    message.msg_namelen = sizeof source;
    message.msg_iov = parts.data();
    message.msg_iovlen = count;
    const ssize_t received = recvmsg(socket, &message, MSG_NOSIGNAL);
    if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    if (message.msg_flags & MSG_TRUNC) return -1;
    if (address) {
        address->host = source.sin_addr.s_addr;
        address->port = ntohs(source.sin_port);
    }
    return static_cast<int>(received);
}
