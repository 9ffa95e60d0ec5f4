// What the server and client sides of the Nerivo transport share: a state, a manager while they run, and the queue by
// which that manager's thread reaches the main thread. Its handlers do nothing but fill the queue.
#pragma once

#include "engine/net/net_types.h"
#include "transport/nerivo_manager.h"

namespace pimlet {

class Nerivo;

class CommonSocket {
public:
    LocalConnectionState GetConnectionState() const { return m_connectionState; }

    // Null unless the side is running.
    nerivo::NerivoManager* Manager() const { return m_manager.get(); }

protected:
    struct Notice {
        // A mismatch is a violation that ends the connection because the two ends are set up differently.
        enum class Kind {
            Established,
            Closed,
            Failed,
            Reliable,
            Unreliable,
            Exception,
            Violation,
            Departure,
            Mismatch
        };

        Kind kind;
        nerivo::ConnectionPtr connection{};
        nerivo::ConnectionRejectedReason reason{};
    };

    CommonSocket(Nerivo& transport, NetSide side) : m_transport(transport), m_side(side) {}
    ~CommonSocket() = default;

    static Channel ChannelOf(const Notice& notice);
    static std::string_view AsText(ByteSpan bytes);

    // The library bans and kicks without a word, so the operator hears of it here.
    static void LogViolation(ByteSpan text);
    // A peer that asked to leave: anyone can forge that from the peer's address, so the operator hears of it too.
    static void LogDeparture(ByteSpan text);

    void SetConnectionState(LocalConnectionState state);

    // Failures are passed on only for the given end point; a failure to bind is logged in any case.
    nerivo::Status StartManager(nerivo::NerivoConfig config, std::optional<nerivo::EndPoint> watchedEndPoint);

    // Joins the manager's thread and forgets what it had still to say, so that none of it reaches a later start.
    void StopManager();

    // With telemetry on, logs the traffic's totals once a minute, and at the end.
    void ReportTraffic();

    // Calls handle(const Notice&, ByteSpan) for what the manager has said since the last call, oldest first.
    void DrainNotices(const auto& handle) {
        m_notices.TakeInto(m_batch);
        m_batch.ForEach(handle);
        m_batch.Clear();
    }

    Nerivo& m_transport;

private:
    void Subscribe(std::optional<nerivo::EndPoint> watchedEndPoint, uint32_t banMinutes);

    void LogTraffic() const;

    // Past this many bans and kicks, or departures, in a minute the log only counts them: a stranger can earn a ban
    // with every datagram that it forges, each from another address, and can join and leave as fast.
    static constexpr int VIOLATIONS_LOGGED_PER_MINUTE = 20;

    // Kept by the manager's thread, and read by the main thread once that has been joined.
    struct ViolationLog {
        Notice::Kind kind;
        std::string_view unloggedText; // Of those left unsaid: {0} their count, {1} how many are named in a minute.
        nerivo::Ticks minuteStart = 0;
        int logged = 0;
        int unlogged = 0;
    };

    // On the manager's thread: the line to log, if the minute has room for it, and then the count of those left unsaid.
    void Note(ViolationLog& log, const std::string& line, nerivo::Ticks now);
    static std::string DescribeUnlogged(const ViolationLog& log);
    void FlushUnlogged(ViolationLog& log);

    const NetSide m_side;
    ViolationLog m_violationLog{
        Notice::Kind::Violation,
        "Nerivo banned or dropped {0} more, too many to name, in the minute of the last {1} named"};
    ViolationLog m_departureLog{Notice::Kind::Departure,
                                "Nerivo let {0} more leave, too many to name, in the minute of the last {1} named"};
    double m_lastTrafficReport = 0;
    LocalConnectionState m_connectionState = LocalConnectionState::Stopped;
    nerivo::HandoverQueue<Notice> m_notices;
    nerivo::HandoverQueue<Notice>::Batch m_batch;
    std::unique_ptr<nerivo::NerivoManager> m_manager;
};

} // namespace pimlet
