#include "transport/protocol/protocol_context.h"

namespace nerivo {
namespace {

void IgnoringFailure(const auto& raise) {
    try {
        raise();
    } catch (...) {
    }
}

std::shared_ptr<ISignatureProvider> SignatureProviderOf(const SecurityConfig& config) {
    return config.SignatureProvider ? config.SignatureProvider : std::make_shared<DefaultSignatureProvider>();
}

} // namespace

ProtocolContext::ProtocolContext(NerivoConfig config, IEventLoop& loop, const NerivoEvents& events)
    : Config(std::move(config)),
      Loop(loop),
      Events(events),
      Telemetry(Config.EnableTelemetry),
      Security(
          SignatureProviderOf(Config.Security), Config.Security.MaximumPacketsPerSecond,
          Config.Security.MaximumBytesPerSecond, Config.MaximumPacketSize, [&loop] { return loop.Now(); },
          Milliseconds(int64_t{Config.Security.BanMinutes} * 60'000)),
      Sender(Config, loop, Telemetry, Connections) {}

void ProtocolContext::CloseConnection(const ConnectionPtr& connection) {
    connection->State = ConnectionState::Disconnected;
    connection->ReleaseResources();
    Connections.Remove(*connection);
    RaiseConnectionClosed(connection);
}

void ProtocolContext::HandleViolation(const EndPoint& endPoint, uint64_t signature, ViolationReason reason,
                                      size_t packetSize, std::string_view details, ViolationAction proposedAction) {
    const ViolationEventArgs violation{endPoint,   signature, reason,        Connections.Find(endPoint),
                                       packetSize, details,   proposedAction};
    ViolationAction action = proposedAction;
    IgnoringFailure([&] { action = Events.ViolationDetected.Ask(proposedAction, violation); });

    if (action < ViolationAction::Kick) return;
    if (action > ViolationAction::Kick && signature != UnsetSignature) Security.AddToBlacklist(signature);
    if (violation.Connection) CloseConnection(violation.Connection);
}

void ProtocolContext::RaiseConnectionEstablished(const ConnectionPtr& connection) const {
    IgnoringFailure([&] { Events.ConnectionEstablished.Raise({connection}); });
}

void ProtocolContext::RaiseConnectionClosed(const ConnectionPtr& connection) const {
    IgnoringFailure([&] { Events.ConnectionClosed.Raise({connection}); });
}

void ProtocolContext::RaiseConnectionFailed(const EndPoint& endPoint, ConnectionRejectedReason reason,
                                            std::string_view message) const {
    IgnoringFailure([&] { Events.ConnectionFailed.Raise({endPoint, reason, message}); });
}

void ProtocolContext::RaisePacketSent(const EndPoint& endPoint, ByteView payload, bool isReliable) const {
    IgnoringFailure([&] { Events.PacketSent.Raise({endPoint, payload, isReliable}); });
}

void ProtocolContext::ReportCurrentException() const {
    try {
        throw;
    } catch (const std::exception& error) {
        Events.UnhandledException.Raise(error);
    } catch (...) {
        Events.UnhandledException.Raise(std::runtime_error("Something other than an exception was thrown."));
    }
}

} // namespace nerivo
