// Builds and sends every datagram of a manager.
//
// What goes to a connection is paced. Acknowledgements have first call on the allowance; reliable messages wait in
// their window for the rest, and unreliable ones that find none left are shed. What the pace holds back leaves as soon
// as its credit has come back, on a timer of the engine's own.
#pragma once

#include <queue>

#include "transport/io/event_loop.h"
#include "transport/nerivo_config.h"
#include "transport/protocol/outgoing_message.h"
#include "transport/protocol/send_pacer.h"
#include "transport/telemetry.h"

namespace nerivo {

class ConnectionManager;
class LatencySimulator;
class NerivoConnection;

class TransmissionEngine {
public:
    // A receiver bans a peer that gets further ahead of a lost message than its reorder buffer can hold.
    static constexpr uint32_t MaximumLeadOverOldest = 64;

    TransmissionEngine(const NerivoConfig& config, IEventLoop& loop, Telemetry& telemetry,
                       const ConnectionManager& connections);
    ~TransmissionEngine();

    // The primary socket serves every target but the IPv6 ones, and those too when there is no IPv6 socket.
    void Open(IDatagramSocket& ipv4Socket, IDatagramSocket* ipv6Socket);
    void Close();

    std::error_code SendRaw(const EndPoint& target, ByteView datagram);
    // With fresh random bytes, or with the ones given.
    std::error_code SendHandshake(const EndPoint& target);
    std::error_code SendHandshake(const EndPoint& target, ByteView nonce);
    std::error_code SendNatProbe(const EndPoint& target);
    void SendNatChallenge(const EndPoint& target, ByteView token);
    void SendDisconnect(const NerivoConnection& connection);
    void SendKeepAlive(NerivoConnection& connection);

    // Sends as many as the pace allows, oldest first, until the given number is left; the others stay queued.
    void SendPendingAcks(NerivoConnection& connection, int kept = 0);

    // False when the message was shed.
    bool SendUnreliable(NerivoConnection& connection, ByteView payload);

    // Fills a reservation in the connection's window. The message is stored first, so a failed send is just a loss.
    void SendReliable(NerivoConnection& connection, ByteView payload);

    // Sends whatever has been waiting for the pace or for the window to move.
    void Flush(NerivoConnection& connection);

    // What a peer with these settings keeps on the wire unacknowledged: places of its window, and of those, segmented
    // messages (0: any number).
    int InFlightLimit() const;
    int SegmentedInFlightLimit() const;

private:
    // A connection that the pace held back, and when it may send again.
    struct Held {
        Ticks readyAt;
        EndPoint endPoint;
        bool operator>(const Held& other) const { return readyAt > other.readyAt; }
    };

    // Until this many datagrams may leave.
    void Hold(NerivoConnection& connection, Ticks now, int datagrams);
    void SendWhatWasHeld();
    std::error_code SendDirect(const EndPoint& target, ByteView datagram);
    ByteView Build(const PacketHeader& header, ByteView body = {});
    OutgoingMessage BuildMessage(NerivoConnection& connection, ByteView payload, bool isReliable);
    bool HasSpareAllowance(const NerivoConnection& connection, Ticks now) const;
    void SendPaced(NerivoConnection& connection, ByteView datagram, Ticks now);
    bool SendRest(NerivoConnection& connection, OutgoingMessage& message, Ticks now);
    int SendableLength(const NerivoConnection& connection) const;

    const NerivoConfig& m_config;
    IEventLoop& m_loop;
    Telemetry& m_telemetry;
    const ConnectionManager& m_connections;
    const SendPacer m_pacer;
    const size_t m_maximumUnsegmentedPayload;
    IDatagramSocket* m_ipv4Socket = nullptr;
    IDatagramSocket* m_ipv6Socket = nullptr;
    bool m_isSentCountedBySocket = false;
    std::unique_ptr<LatencySimulator> m_latencySimulator;
    std::vector<uint8_t> m_scratch;
    std::priority_queue<Held, std::vector<Held>, std::greater<>> m_held;
    std::unique_ptr<ITimer> m_paceTimer;
    Ticks m_paceTimerAt = 0; // 0 while it is not set.
};

} // namespace nerivo
