// Moves a server's datagrams between its UDP socket and the main thread, on threads of its own and in batches of
// system calls, while ENet itself stays on the main thread. One thread receives; two send (one on a machine of one
// core), each for its share of the destinations, so that a crowd's datagrams take more than a core and each client's
// still leave in the order they were sent.
//
// ENet reaches its socket only through enet_socket_send and enet_socket_receive, which it calls through the dynamic
// linker. datagram_pump.cpp defines both, so the program's own take their place: for a socket that a pump serves they
// fill and empty the pump's queues; for any other they send or receive at once, as ENet's own do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/uio.h>

namespace pimlet {

class DatagramPump {
public:
    // Whether ENet calls this program's socket functions, as seen once with a host of its own on loopback. Where it
    // does not, a server does without a pump.
    static bool CanServe();
    // The pump that serves this socket, or none.
    static DatagramPump* Serving(int socket);
    // Until every pump of this process has sent all that was handed to it. A client calls it before it reads, so that
    // it sees a server of its own process just as it would see one without the thread.
    static void WaitUntilSent();

    // Serves the socket, which must be non-blocking, until destroyed; none where it cannot. Destroying it first sends
    // all that was handed over, and leaves the socket open.
    static std::unique_ptr<DatagramPump> Serve(int socket);
    ~DatagramPump();
    DatagramPump(const DatagramPump&) = delete;
    DatagramPump& operator=(const DatagramPump&) = delete;

    // The main thread's side. Queue copies a datagram, which waits until HandOver gives it to the thread.
    void Queue(const sockaddr_in& target, const iovec* parts, size_t count);
    void HandOver();
    // Takes what the thread has received and whatever waits in the socket, in the order it arrived.
    void Collect();
    // The next datagram that Collect took: its size, or 0 once there is none. A larger one than fits is skipped.
    size_t Take(sockaddr_in& source, void* buffer, size_t capacity);

    size_t SendingThreads() const { return m_lanes.size(); }

private:
    struct Datagrams {
        struct Entry {
            sockaddr_in address;
            size_t offset;
            size_t size;
        };
        std::vector<uint8_t> bytes;
        std::vector<Entry> entries;

        bool Empty() const { return entries.empty(); }
        void Clear();
        void Add(const sockaddr_in& address, const uint8_t* data, size_t size);
        void Append(const Datagrams& other);
    };

    // A sending thread, for its share of the destinations.
    struct Lane {
        Datagrams outgoing; // The main thread's alone.
        std::mutex mutex;
        Datagrams toSend;
        bool stopping = false;
        int wake = -1;
        std::thread thread;
    };

    DatagramPump(int socket, size_t slot);
    void Run();
    void RunLane(Lane& lane);
    void SendAll(const Datagrams& datagrams);
    Datagrams& OutgoingFor(const sockaddr_in& target);
    // Hands what the main thread queued to a sending thread; false when there was nothing.
    static bool Give(Datagrams& outgoing, Datagrams& toSend, std::mutex& mutex);
    // Under m_mutex: reads the socket until it is empty or the batch is full. False once there was nothing to read.
    bool ReceiveBatch();
    // Wakes the thread that waits on this event.
    static void Ring(int wake);
    bool IsFull() const;

    int m_socket;
    size_t m_slot;
    int m_wake;
    // Under m_mutex: where a batch of receives lands. Left unwritten, so that an idle server's memory holds none of it.
    std::unique_ptr<uint8_t[]> m_scratch;

    // The main thread's alone.
    Datagrams m_reading;
    size_t m_read = 0;

    std::mutex m_mutex;
    Datagrams m_received;
    bool m_stopping = false;

    std::thread m_thread;
    std::vector<std::unique_ptr<Lane>> m_lanes;
};

} // namespace pimlet
