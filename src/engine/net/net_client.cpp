/*
 * Runs the client's end of one connection at a time. The transport reports into an inbox, Receive
 * drains it, and each datagram goes through the link to Dispatch, which hands world messages to
 * the replicator; outgoing messages wait in the link until Tick or Stop flushes them. Events may
 * stop or restart the client, so Start and Receive hold the Session by a shared pointer and
 * compare it with m_session before going on.
 */
#include "engine/net/net_client.h"

#include "engine/base/log.h"
#include "engine/net/link/message_link.h"
#include "engine/net/link/transport_inbox.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/client_replicator.h"

namespace pimlet {
namespace {

constexpr double PING_INTERVAL = 1;

} // namespace

// What lasts for one connection.
struct NetClient::Session {
    Session(const NetTime& time, std::unique_ptr<Transport> carrier)
        : inbox(time),
          transport(std::move(carrier)),
          link(*transport, NetSide::Client, NO_CLIENT, MessageLink::MAX_QUEUED_BYTES),
          lastHeard(time.RunningTime()) {
        transport->Initialize(inbox);
    }

    // The order matters: link needs the transport when it is built, and the transport, which
    // reports to inbox, is destroyed before it.
    TransportInbox inbox;
    std::unique_ptr<Transport> transport;
    MessageLink link;
    double lastHeard;
    double nextPing = 0;
};

NetClient::NetClient(NetworkManager& network)
    : m_network(network), m_replicator(std::make_unique<ClientReplicator>(network)) {}

NetClient::~NetClient() = default;

void NetClient::SetState(LocalConnectionState state) {
    m_state = state;
    OnConnectionState(state);
}

bool NetClient::Start(std::unique_ptr<Transport> transport) {
    if (m_state != LocalConnectionState::Stopped) return false;
    const auto session = m_session = std::make_shared<Session>(m_network.Time(), std::move(transport));
    SetState(LocalConnectionState::Starting);
    // A handler of Starting may already have stopped this session or begun another; then this
    // transport is not started.
    if (m_session == session && !session->transport->StartConnection(NetSide::Client)) Stop();
    return m_session == session;
}

void NetClient::Stop() {
    if (!IsActive()) return;
    // Handlers can still queue a farewell here, since m_session is set; the full flush below hands
    // it over before the transport stops.
    SetState(LocalConnectionState::Stopping);
    m_replicator->StopAll();

    const auto session = std::exchange(m_session, nullptr);
    session->link.Flush(true);
    session->transport->IterateOutgoing(NetSide::Client);
    session->transport->StopConnection(NetSide::Client);
    m_clientId = NO_CLIENT;
    if (!m_network.IsServerStarted()) m_network.Time().Restart(m_network.Time().NetworkTime());
    // Comes last, with session and id gone, so a handler may call Start at once.
    SetState(LocalConnectionState::Stopped);
}

void NetClient::Queue(Channel channel, ByteSpan message) {
    if (m_session && m_state != LocalConnectionState::Starting) m_session->link.Queue(channel, message);
}

void NetClient::Receive() {
    if (!IsActive()) return;
    const auto session = m_session;
    session->transport->IterateIncoming(NetSide::Client);

    using Kind = TransportInbox::Event::Kind;
    session->inbox.Drain([&](const TransportInbox::Event& event, ByteSpan bytes) {
        if (event.kind == Kind::Connected) SetState(LocalConnectionState::Started);
        if (event.kind == Kind::Data) ReceiveDatagram(*session, bytes, event.channel);
        if (event.kind == Kind::Problem) OnTransportProblem(std::string(bytes.begin(), bytes.end()));
        if (event.kind == Kind::Disconnected) Stop();
        // Drops what is left of an ended session, so that it cannot reach a new one.
        return m_session == session;
    });

    // Checked after the inbox, so data that waited through a long frame counts first.
    if (m_session == session && m_network.Time().RunningTime() - session->lastHeard > CONNECTION_TIMEOUT) {
        OnTimeOut();
        if (m_session == session) Stop();
    }
}

void NetClient::ReceiveDatagram(Session& session, ByteSpan datagram, Channel channel) {
    session.lastHeard = m_network.Time().RunningTime();
    const bool framed = session.link.Receive(datagram, channel, [&](ByteSpan message) {
        Dispatch(message, channel);
        // Ends the unpacking once a handler has stopped the session. The link still returns true,
        // so this is not taken for broken framing.
        return m_session.get() == &session;
    });
    if (framed) return;
    Log::Warning("[Network] The server sent a malformed or oversized message");
    Stop();
}

void NetClient::Dispatch(ByteSpan message, Channel channel) {
    WireReader wire(message, &m_network);
    const auto kind = wire.Take<MessageKind>();
    if (kind == MessageKind::Broadcast) {
        const auto handlers = m_broadcasts.find(wire.Take<uint8_t>());
        if (handlers != m_broadcasts.end()) handlers->second(wire);
        return;
    }
    if (kind == MessageKind::Welcome) return ReceiveWelcome(wire);
    // Until a Welcome has been accepted, only broadcasts and Welcome itself are acted on.
    if (!IsAuthenticated()) return;
    switch (kind) {
        case MessageKind::Pong: return ReceivePong(wire);
        case MessageKind::Spawn: return m_replicator->ReceiveSpawn(wire);
        case MessageKind::Despawn: return m_replicator->ReceiveDespawn(wire);
        case MessageKind::Values: return m_replicator->ReceiveValues(wire);
        case MessageKind::Call: return m_replicator->ReceiveCall(channel, wire);
        case MessageKind::Poses: return m_replicator->ReceivePoses(channel, wire);
        default: break;
    }
}

void NetClient::ReceiveWelcome(WireReader& wire) {
    int32_t clientId = NO_CLIENT;
    double networkTime = 0;
    // A second Welcome is ignored, since it would change the id and restart the clock in mid-game.
    if (!wire(clientId, networkTime).Ok() || clientId < 0 || IsAuthenticated()) return;
    m_clientId = clientId;
    if (m_network.IsServerStarted()) {
        m_network.Server().MarkAsLocalClient(clientId);
    } else {
        m_network.Time().Restart(networkTime);
    }
    // A client only connects from within the scene that it plays in, so its start scenes are loaded by now.
    m_replicator->FindSceneObjects();
    Queue(Channel::Reliable, StartMessage(MessageKind::Ready).Bytes());
    OnAuthenticated();
}

void NetClient::ReceivePong(WireReader& wire) {
    double sentAt = 0, serverTime = 0;
    float held = 0;
    if (!wire(sentAt, held, serverTime).Ok() || m_network.IsServerStarted()) return;
    // Sent at 10.000, held for 0.010, back at 10.060: the round trip took 0.050 seconds. Both
    // times come from this client's own clock, so it need not agree with the server's.
    m_network.Time().FollowServer(serverTime, m_network.Time().ElapsedTime() - sentAt - held);
}

void NetClient::SendPingWhenDue() {
    const NetTime& time = m_network.Time();
    if (time.RunningTime() < m_session->nextPing) return;
    // Counted from now, so a stall is followed by one ping and not by a burst.
    m_session->nextPing = time.RunningTime() + PING_INTERVAL;
    WireWriter ping = StartMessage(MessageKind::Ping);
    ping(time.ElapsedTime(), static_cast<uint16_t>(time.RoundTripTime()));
    Queue(Channel::Unreliable, ping.Bytes());
}

void NetClient::Tick() {
    if (!IsActive()) return;
    if (IsAuthenticated()) {
        m_replicator->QueuePoses();
        SendPingWhenDue();
    }
    // Runs before authentication too, as broadcasts may already be queued by then.
    m_session->link.Flush();
    m_session->transport->IterateOutgoing(NetSide::Client);
    // The link has dropped messages by now, so going on would leave gaps in what the server is
    // told.
    if (m_session->link.HasOverflowed()) {
        Log::Warning("[Network] The server does not keep up with what it is sent");
        Stop();
    }
}

} // namespace pimlet
