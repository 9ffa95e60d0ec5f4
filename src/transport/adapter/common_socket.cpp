/*
 * Runs a manager on behalf of one side and carries its events to the main thread. StartManager
 * creates it, attaches the handlers and starts it; the handlers push notices, which the derived
 * socket drains in its own iteration. StopManager reverses this, and its order matters, since the
 * queue and the log counters are shared with the manager's thread until that has been joined.
 * Bans, kicks and departures pass through Note, which limits how many lines reach the log.
 */
#include "transport/adapter/common_socket.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "transport/adapter/nerivo.h"

namespace pimlet {
namespace {

ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void ApplySignatureAssets(nerivo::SecurityConfig& security) {
    // An asset replaces the provider or validator only when it is set; otherwise the one already
    // in the configuration stays.
    if (security.SignatureProviderAsset) security.SignatureProvider = security.SignatureProviderAsset;
    if (security.SignatureValidatorAsset) security.SignatureValidator = security.SignatureValidatorAsset;
}

std::string DescribeViolation(const nerivo::ViolationEventArgs& event, uint32_t banMinutes, NetSide side) {
    const std::string details = event.Details.empty() ? "" : fmt::format(" ({})", event.Details);
    if (event.Action == nerivo::ViolationAction::Kick) {
        return fmt::format("Nerivo dropped {}: {}{}", event.EndPoint.ToString(), ToString(event.Reason), details);
    }
    const std::string lasting = banMinutes != 0           ? fmt::format("for {} min", banMinutes)
                                : side == NetSide::Server ? "until the server stops"
                                                          : "until the client stops";
    return fmt::format("Nerivo banned {} {}: {}{}", event.EndPoint.ToString(), lasting, ToString(event.Reason),
                       details);
}

} // namespace

void CommonSocket::LogViolation(ByteSpan text) {
    Log::Warning("[Network] {}", AsText(text));
}

void CommonSocket::LogDeparture(ByteSpan text) {
    Log::Info("[Network] {}", AsText(text));
}

Channel CommonSocket::ChannelOf(const Notice& notice) {
    // Every kind but Reliable maps to the unreliable channel, so this is meaningful only for
    // notices that carry data.
    return notice.kind == Notice::Kind::Reliable ? Channel::Reliable : Channel::Unreliable;
}

std::string_view CommonSocket::AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void CommonSocket::SetConnectionState(LocalConnectionState state) {
    // Setting the same state again reports nothing. The new state is stored before the transport
    // is called, so a handler that asks for it sees the new one.
    if (std::exchange(m_connectionState, state) == state) return;
    if (m_side == NetSide::Server) {
        m_transport.HandleServerConnectionState(state);
    } else {
        m_transport.HandleClientConnectionState(state);
    }
}

nerivo::Status CommonSocket::StartManager(nerivo::NerivoConfig config,
                                          std::optional<nerivo::EndPoint> watchedEndPoint) {
    ApplySignatureAssets(config.Security);
    // Read now, because the configuration is moved into the manager below.
    const uint32_t banMinutes = config.Security.BanMinutes;
    try {
        m_manager = std::make_unique<nerivo::NerivoManager>(std::move(config), m_transport.m_makeEventLoop());
    } catch (const std::exception& error) {
        // An exception from the constructor becomes a status, so callers have one kind of failure
        // to handle.
        return {nerivo::StatusCode::InvalidOperation, error.what()};
    }
    // The handlers are attached before the start, so that events raised during it, such as a
    // failed bind, are heard. If the start fails the manager stays in place, and the caller has to
    // call StopManager.
    Subscribe(watchedEndPoint, banMinutes);
    return m_manager->StartAsync();
}

void CommonSocket::StopManager() {
    // The final totals come from the manager, so they are logged while it still exists.
    if (m_manager) LogTraffic();
    // This joins the thread, so it precedes the drain and the flushes: a running thread could
    // still push notices or change the counters.
    m_manager.reset();
    DrainNotices([](const Notice&, ByteSpan) {});
    FlushUnlogged(m_violationLog);
    FlushUnlogged(m_departureLog);
}

void CommonSocket::FlushUnlogged(ViolationLog& log) {
    if (log.unlogged > 0) {
        const std::string text = DescribeUnlogged(log);
        // Logged directly, not queued: the queue has just been emptied, and a notice put there now
        // would surface in the next start.
        log.kind == Notice::Kind::Violation ? LogViolation(AsBytes(text)) : LogDeparture(AsBytes(text));
    }
    log.minuteStart = 0;
    log.logged = log.unlogged = 0;
}

void CommonSocket::Note(ViolationLog& log, const std::string& line, nerivo::Ticks now) {
    // The minute begins with the first line noted, not on a clock boundary. Of 25 lines within one
    // minute, 20 are queued and 5 counted; the text about those 5 goes out ahead of the first line
    // noted after that minute, or from StopManager if none follows. It has to be composed before
    // the counters are cleared.
    if (log.logged == 0 || now - log.minuteStart >= nerivo::Milliseconds(60'000)) {
        if (log.unlogged > 0) m_notices.Push({log.kind}, AsBytes(DescribeUnlogged(log)));
        log.minuteStart = now;
        log.logged = log.unlogged = 0;
    }
    if (log.logged == VIOLATIONS_LOGGED_PER_MINUTE) {
        ++log.unlogged;
        return;
    }
    ++log.logged;
    m_notices.Push({log.kind}, AsBytes(line));
}

std::string CommonSocket::DescribeUnlogged(const ViolationLog& log) {
    // The format text differs between the two logs and is known only at run time, so fmt cannot
    // check it while compiling. It may use only {0} and {1}.
    return fmt::format(fmt::runtime(log.unloggedText), log.unlogged, VIOLATIONS_LOGGED_PER_MINUTE);
}

void CommonSocket::ReportTraffic() {
    constexpr double REPORT_INTERVAL = 60;
    if (!m_manager || !m_manager->Telemetry().IsEnabled()) return;
    const double now = Clock::RealTime();
    // The first call only starts the interval, so the first report comes a minute later and not at
    // once.
    if (m_lastTrafficReport == 0) m_lastTrafficReport = now;
    if (now - m_lastTrafficReport < REPORT_INTERVAL) return;
    m_lastTrafficReport = now;
    LogTraffic();
}

void CommonSocket::LogTraffic() const {
    const nerivo::Telemetry& traffic = m_manager->Telemetry();
    if (!traffic.IsEnabled()) return;
    Log::Info(
        "[Network] Nerivo {} traffic: {} datagrams in ({} bytes), {} out ({} bytes), {} refused, {} unfinished split "
        "messages pushed out by newer ones, {} resent, {} given up",
        m_side == NetSide::Server ? "server" : "client", traffic.PacketsIn(), traffic.BytesIn(), traffic.PacketsOut(),
        traffic.BytesOut(), traffic.PacketsDroppedIn(), traffic.SegmentAssembliesPushedOut(), traffic.ReliableResends(),
        traffic.PacketsLost());
}

void CommonSocket::Subscribe(std::optional<nerivo::EndPoint> watchedEndPoint, uint32_t banMinutes) {
    using enum Notice::Kind;
    m_manager->ConnectionEstablished.Add([this](const auto& event) {
        m_notices.Push({Established, event.Connection});
    });
    m_manager->ConnectionClosed.Add([this](const auto& event) { m_notices.Push({Closed, event.Connection}); });
    m_manager->PacketReceived.Add([this](const nerivo::PacketReceivedEventArgs& event) {
        m_notices.Push({event.IsReliable ? Reliable : Unreliable, event.Connection}, event.Payload);
    });
    m_manager->ViolationDetected.Add(
        [this, banMinutes, manager = m_manager.get()](const nerivo::ViolationEventArgs& event) {
            // A datagram that is only dropped is no news.
            if (event.Reason == nerivo::ViolationReason::PeerDisconnect) {
                Note(m_departureLog, fmt::format("Nerivo closed {}: it asked to disconnect", event.EndPoint.ToString()),
                     manager->Now());
            } else if (event.Reason == nerivo::ViolationReason::Rehandshake) {
                // Anybody who can send from the player's address and port can do this, so it is told apart from a
                // player who left.
                Note(m_departureLog,
                     fmt::format("Nerivo reset {}: a new handshake came from its address and port, so its connection "
                                 "ended and a new one began",
                                 event.EndPoint.ToString()),
                     manager->Now());
            } else if (event.Reason == nerivo::ViolationReason::SegmentationMismatch) {
                // It ends the connection, so it comes once.
                m_notices.Push({Mismatch, event.Connection},
                               AsBytes(fmt::format("Nerivo dropped {}: it split a message into {} segments, so its "
                                                   "--nerivo-max-segments is {} or more, and this {} has "
                                                   "--nerivo-max-segments 0 and puts none together. Both ends need "
                                                   "the same setting.",
                                                   event.EndPoint.ToString(), event.Details, event.Details,
                                                   m_side == NetSide::Server ? "server" : "game")));
            } else if (event.Action >= nerivo::ViolationAction::Kick) {
                // Departures, new handshakes and mismatches were picked out by reason above,
                // whatever their action. What remains is reported only from a kick upwards, which
                // relies on the order of the enum.
                Note(m_violationLog, DescribeViolation(event, banMinutes, m_side), manager->Now());
            }
            // The action goes back as it came, so this handler only reports and leaves the
            // decision unchanged.
            return event.Action;
        });
    m_manager->UnhandledException.Add(
        [this](const std::exception& error) { m_notices.Push({Exception}, AsBytes(error.what())); });
    m_manager->ConnectionFailed.Add([this, watchedEndPoint](const nerivo::ConnectionFailedEventArgs& event) {
        // Logged at once, since a notice would be lost when StopManager empties the queue after
        // the failed start.
        if (event.Reason == nerivo::ConnectionRejectedReason::BindFailed) { // Raised on the main thread, by the start.
            Log::Error("[Network] BindFailed: {} - {}", event.EndPoint.ToString(), event.Message);
        } else if (event.EndPoint == watchedEndPoint) {
            // An empty optional equals no end point, so a side that watches none gets no Failed
            // notices.
            m_notices.Push({Failed, nullptr, event.Reason}, AsBytes(event.Message));
        }
    });
}

} // namespace pimlet
