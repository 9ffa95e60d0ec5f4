// What a manager tells its user. Handlers run on the manager's thread (a failure to bind: on the thread that starts
// it), and must copy any bytes that they want to keep.
#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "transport/io/end_point.h"
#include "transport/security/verdicts.h"
#include "transport/util/bytes.h"
#include "transport/util/event.h"

namespace nerivo {

class NerivoConnection;
using ConnectionPtr = std::shared_ptr<NerivoConnection>;

struct ConnectionEventArgs {
    ConnectionPtr Connection;
};

struct ConnectionFailedEventArgs {
    nerivo::EndPoint EndPoint;
    ConnectionRejectedReason Reason;
    std::string_view Message{};
};

struct PacketReceivedEventArgs {
    ConnectionPtr Connection;
    ByteView Payload;
    bool IsReliable;
};

struct PacketSentEventArgs {
    nerivo::EndPoint EndPoint;
    ByteView Payload;
    bool IsReliable;
};

struct ViolationEventArgs {
    nerivo::EndPoint EndPoint;
    uint64_t Signature;
    ViolationReason Reason;
    ConnectionPtr Connection; // Null for a stranger, or a peer that is closed already.
    size_t PacketSize;
    std::string_view Details;
    ViolationAction Action; // What the library proposes.
};

struct NerivoEvents {
    Event<void(const PacketReceivedEventArgs&)> PacketReceived;
    Event<void(const PacketSentEventArgs&)> PacketSent;
    Event<void(const ConnectionEventArgs&)> ConnectionEstablished;
    Event<void(const ConnectionEventArgs&)> ConnectionClosed;
    Event<void(const ConnectionFailedEventArgs&)> ConnectionFailed;

    // The last handler's answer is carried out.
    Event<ViolationAction(const ViolationEventArgs&)> ViolationDetected;

    // Its own handlers must not throw.
    Event<void(const std::exception&)> UnhandledException;

    // Asked about a datagram of no known type while AllowUnknownPackets is on. Anything but Allowed is a violation.
    Event<FilterResult(const EndPoint&, ByteView)> UnknownPacketReceived;
};

} // namespace nerivo
