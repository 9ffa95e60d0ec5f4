// What the parts of one manager share, and the few steps that several of them take: closing a connection, judging a
// violation and telling the user.
#pragma once

#include "transport/connection_manager.h"
#include "transport/nerivo_events.h"
#include "transport/protocol/transmission_engine.h"
#include "transport/security/security_provider.h"

namespace nerivo {

struct ProtocolContext {
    ProtocolContext(NerivoConfig config, IEventLoop& loop, const NerivoEvents& events);

    NerivoConfig Config;
    IEventLoop& Loop;
    const NerivoEvents& Events;
    nerivo::Telemetry Telemetry;
    SecurityProvider Security;
    ConnectionManager Connections;
    TransmissionEngine Sender;

    // Every way of ending a connection comes through here. It sends the peer nothing.
    void CloseConnection(const ConnectionPtr& connection);

    void HandleViolation(const EndPoint& endPoint, uint64_t signature, ViolationReason reason, size_t packetSize,
                         std::string_view details, ViolationAction proposedAction);

    // A failure in a handler of these is the handler's own business.
    void RaiseConnectionEstablished(const ConnectionPtr& connection) const;
    void RaiseConnectionClosed(const ConnectionPtr& connection) const;
    void RaiseConnectionFailed(const EndPoint& endPoint, ConnectionRejectedReason reason,
                               std::string_view message = {}) const;
    void RaisePacketSent(const EndPoint& endPoint, ByteView payload, bool isReliable) const;

    // Runs the work, and reports what it throws as an UnhandledException.
    void Guard(const auto& work) const {
        try {
            work();
        } catch (...) {
            ReportCurrentException();
        }
    }

private:
    void ReportCurrentException() const;
};

} // namespace nerivo
