// All that a manager needs of the outside: a thread, a clock, timers and sockets. Tests put a simulated network with a
// manual clock in its place.
#pragma once

#include <functional>
#include <memory>
#include <system_error>

#include "transport/io/end_point.h"
#include "transport/io/ticks.h"
#include "transport/util/bytes.h"

namespace nerivo {

struct SocketOptions {
    bool IsV6Only = false;
    int32_t ReceiveBufferBytes = 0; // 0 leaves the system's default.
    int32_t SendBufferBytes = 0;
};

// Destroying it closes it.
class IDatagramSocket {
public:
    // The bytes are valid during the call.
    using Receiver = std::function<void(std::error_code error, const EndPoint& source, ByteView datagram)>;

    virtual ~IDatagramSocket() = default;
    virtual EndPoint LocalEndPoint() const = 0;
    virtual void StartReceiving(Receiver receiver) = 0;

    // Told of each datagram that the system took, with the bytes that it sent. It may be called on another thread.
    using SentHandler = std::function<void(size_t bytes)>;

    // Never waits: a datagram that the system has no room for is an error, or, for one that another thread sends, is
    // never told of.
    virtual std::error_code SendTo(const EndPoint& target, ByteView datagram) = 0;

    // Before the first send. Whether the socket tells the handler of every datagram that it sends, at once or later;
    // one that sends at once leaves that to SendTo's result.
    virtual bool SetSentHandler(SentHandler) { return false; }

    // Hands the receiver some of what waits to be read, at once, for a thread that is long busy sending. One that
    // delivers as datagrams arrive need do nothing.
    virtual void ReceiveWaiting() {}
};

// Destroying it cancels it.
class ITimer {
public:
    virtual ~ITimer() = default;

    // Replaces any earlier deadline.
    virtual void FireAt(Ticks deadline) = 0;
};

// Sockets and timers belong to the loop's thread while it runs, and to the thread that starts and stops it otherwise.
class IEventLoop {
public:
    virtual ~IEventLoop() = default;

    virtual Ticks Now() const = 0;
    virtual std::unique_ptr<ITimer> MakeTimer(std::function<void()> onFire) = 0;
    virtual std::unique_ptr<IDatagramSocket> Bind(const EndPoint& local, const SocketOptions& options,
                                                  std::error_code& error) = 0;

    virtual void Start(std::function<void()> onWake) = 0;

    // Serves a wake that is still due, then returns once no callback runs or will run. Not for the loop's own thread.
    virtual void Stop() = 0;

    // From any thread: has onWake called soon. Allocates nothing.
    virtual void Wake() = 0;

    // From any thread: runs the work where it can touch the loop's state, and waits for it.
    virtual void Invoke(const std::function<void()>& work) = 0;

    virtual bool IsCurrentThread() const = 0;

    // On the loop's thread: true while the sockets have given the system more than it has taken yet. The manager then
    // leaves the sends handed over to it for later, so that the thread stays free to read, and the loop wakes it once
    // there is room again.
    virtual bool IsSendingBehind() { return false; }
};

// The real thing: one thread of its own over the system's sockets and steady clock.
std::unique_ptr<IEventLoop> MakeAsioEventLoop();

} // namespace nerivo
