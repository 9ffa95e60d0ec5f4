/*
 * Runs the server's connections from the first transport event to the last goodbye. Receive drains
 * the inbox that the transport fills, and turns its events into accepted clients, dispatched
 * messages and disconnections. Tick admits clients that are ready, queues poses, and flushes each
 * link to the transport. A client that ends is only marked inactive; RemoveInactive later takes it
 * off the list, and lets one that ended politely linger among the closing until its last messages
 * are out. Signals and handlers may stop the server at many points, so the code checks its state
 * again after them.
 */
#include "engine/net/net_server.h"

#include "engine/base/log.h"
#include "engine/net/authenticator.h"
#include "engine/net/link/client_connection.h"
#include "engine/net/link/transport_inbox.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/server_replicator.h"
#include "engine/net/transports/transport_multiplexer.h"

namespace pimlet {
namespace {

// In seconds of running time. A closing connection that takes longer is cut off.
constexpr double LONGEST_GOODBYE = 5;
// Each is sent the whole world, and a crowd that joins at once must not stall those who are playing.
constexpr size_t MAX_ADMISSIONS_PER_TICK = 16;

} // namespace

NetServer::NetServer(NetworkManager& network)
    : m_network(network), m_replicator(std::make_unique<ServerReplicator>(network)) {}

NetServer::~NetServer() = default;

// The state changes before the signal fires, so a listener that asks the server sees the new one.
void NetServer::SetState(LocalConnectionState state) {
    m_state = state;
    OnConnectionState(state);
}

// The inbox and the multiplexer stay local until the transport has started, so a failed start
// leaves the members as they were.
bool NetServer::Start(std::span<const NetAddress> addresses) {
    if (m_state != LocalConnectionState::Stopped) return false;
    auto inbox = std::make_shared<TransportInbox>(m_network.Time());
    auto multiplexer = std::make_unique<TransportMultiplexer>();
    multiplexer->Initialize(*inbox);
    // Twice as long as Flush waits, so a silent client is normally dropped by the server's own
    // check, which logs the reason.
    multiplexer->SetTimeout(2 * CONNECTION_TIMEOUT, NetSide::Server);
    multiplexer->SetMaximumConnectionsPerAddress(NetworkSettings::Get().connectionsPerAddress);
    multiplexer->SetRefusalNotice(m_refusalNotice);
    for (const NetAddress& address : addresses) {
        auto transport = CreateTransport(address);
        if (!transport) {
            Log::Error("[Network] Cannot listen on {}: there is no such transport", address.ToString());
            return false;
        }
        multiplexer->Add(std::move(transport));
    }

    SetState(LocalConnectionState::Starting);
    if (!multiplexer->StartConnection(NetSide::Server)) {
        SetState(LocalConnectionState::Stopped);
        return false;
    }
    m_inbox = std::move(inbox);
    m_transport = std::move(multiplexer);
    m_network.Time().Restart(0);
    // Set without the signal: the scene objects start with the server already running, and
    // listeners hear of it once those objects stand.
    m_state = LocalConnectionState::Started;
    m_replicator->StartSceneObjects();
    // Starting the objects may have stopped the server again, in which case Started must not be
    // announced. A listener may stop it too, so the result is asked for anew.
    if (IsStarted()) OnConnectionState(m_state);
    return IsStarted();
}

void NetServer::Stop() {
    if (!IsStarted()) return;
    // From here IsStarted is false, so a listener that calls Stop again returns at once.
    SetState(LocalConnectionState::Stopping);
    for (const auto& [id, client] : m_clients) client->Disconnect(false, "the server stopped");
    // Moves the clients that were just disconnected to the closing ones, whose links are flushed
    // below, and despawns their objects while the replicator still runs.
    RemoveInactive();
    m_replicator->StopAll();

    for (const auto& [id, closing] : m_closing) closing.client->link.Flush(true);
    m_closing.clear();
    // The last messages have to leave before the transport stops, or the clients would not learn
    // why they were disconnected.
    m_transport->IterateOutgoing(NetSide::Server);
    m_transport->StopConnection(NetSide::Server);
    m_transport.reset();
    m_inbox.reset();
    SetState(LocalConnectionState::Stopped);
}

uint16_t NetServer::Port(size_t addressIndex) const {
    return m_transport ? m_transport->At(addressIndex).GetPort() : 0;
}

std::vector<Connection*> NetServer::Clients() const {
    std::vector<Connection*> clients;
    for (const auto& [id, client] : m_clients) clients.push_back(client.get());
    return clients;
}

Connection* NetServer::Find(int clientId) const {
    const ClientPointer* client = FindClient(clientId);
    return client ? client->get() : nullptr;
}

const NetServer::ClientPointer* NetServer::FindClient(int clientId) const {
    // Finds the first id that is not less than the one sought, which may be a different one. With
    // clients 2, 5 and 9, a search for 4 lands on 5 and gives null. This relies on Accept keeping
    // the list sorted.
    const auto found = std::ranges::lower_bound(m_clients, clientId, {}, &decltype(m_clients)::value_type::first);
    return found == m_clients.end() || found->first != clientId ? nullptr : &found->second;
}

void NetServer::SetAuthenticator(Authenticator* authenticator) {
    // The previous authenticator must not settle connections any longer.
    if (m_authenticator) m_authenticator->OnAuthenticationResult.Disconnect(this);
    m_authenticator = authenticator;
    if (authenticator) authenticator->OnAuthenticationResult.Connect(this, &NetServer::Settle);
}

Authenticator* NetServer::GetAuthenticator() const {
    return m_authenticator.Get();
}

void NetServer::MarkAsLocalClient(int clientId) {
    if (Connection* connection = Find(clientId)) connection->m_local = true;
}

SceneObject* NetServer::TakeFromPool(const std::string& templateName, Vec3 position, Quat rotation) {
    return m_replicator->TakeFromPool(templateName, position, rotation);
}

void NetServer::Spawn(SceneObject& object, Connection* owner) {
    m_replicator->Spawn(object, owner);
}

void NetServer::Despawn(SceneObject& object) {
    m_replicator->Despawn(object);
}

// An id that is unknown or no longer active is passed over in silence, so a caller need not check
// whether the client has just left.
void NetServer::Queue(int clientId, Channel channel, ByteSpan message) {
    const ClientPointer* client = FindClient(clientId);
    if (client && (*client)->IsActive()) (*client)->link.Queue(channel, message);
}

void NetServer::QueueForObservers(Channel channel, ByteSpan message, int except) {
    // Tells ReceiveDatagram that the message being handled was relayed, which counts against its
    // sender's allowance.
    m_sentToAll = true;
    for (ClientConnection* client : m_observers) {
        if (client->ClientId() != except && client->IsActive()) client->link.Queue(channel, message);
    }
}

void NetServer::QueueForAuthenticated(Channel channel, ByteSpan message) {
    m_sentToAll = true;
    for (const auto& [id, client] : m_clients) {
        if (client->IsAuthenticated() && client->IsActive()) client->link.Queue(channel, message);
    }
}

void NetServer::Receive() {
    if (!IsStarted()) return;
    const NetTime& time = m_network.Time();
    // The allowances grow with the time of the frame, before anything that arrived in it is
    // counted.
    for (const auto& [id, client] : m_clients) client->floodGuard.Refill(time.FrameTime(), time.TickRate());
    m_transport->IterateIncoming(NetSide::Server);

    using Kind = TransportInbox::Event::Kind;
    // A copy of the pointer keeps the inbox alive while it is drained, even if a handler stops the
    // server.
    const auto inbox = m_inbox;
    inbox->Drain([&](const TransportInbox::Event& event, ByteSpan bytes) {
        const ClientPointer* found = FindClient(event.connectionId);
        // Copied as well, since a handler may cause the client to be removed from the list, and
        // the pointer from FindClient would then dangle.
        const ClientPointer client = found ? *found : nullptr;
        if (event.kind == Kind::Connected) Accept(event.connectionId);
        if (event.kind == Kind::Data && client) ReceiveDatagram(*client, bytes, event.channel);
        if (event.kind == Kind::Disconnected && client) client->Disconnect(true, "it left or lost its connection");
        // A closing client is no longer in the list, so its end is noted here.
        if (event.kind == Kind::Disconnected) m_closing.erase(event.connectionId);
        // False once a handler has stopped the server, and also if it has started it again, since
        // the new run has another inbox.
        return m_inbox == inbox;
    });
    RemoveInactive();
}

void NetServer::Accept(int clientId) {
    const auto client = std::make_shared<ClientConnection>(
        *m_transport, clientId, m_transport->GetConnectionAddress(clientId), m_network.Time().RunningTime());
    // A new id goes in at its sorted place. An id that is still listed has its old connection
    // replaced, so that no id occurs twice.
    const auto place = std::ranges::lower_bound(m_clients, clientId, {}, &decltype(m_clients)::value_type::first);
    if (place != m_clients.end() && place->first == clientId) {
        place->second = client;
    } else {
        m_clients.emplace(place, clientId, client);
    }
    OnRemoteConnectionState(*client, RemoteConnectionState::Started);
    // A listener may have turned the client away already.
    if (!client->IsActive()) return;
    m_authenticator ? m_authenticator->OnRemoteConnection(*client) : Settle(*client, true);
}

void NetServer::Settle(Connection& connection, bool accepted) {
    // Only the first result counts. One that comes after the client has left, or a second one,
    // changes nothing.
    if (!connection.IsActive() || connection.IsAuthenticated()) return;
    if (!accepted) return connection.Disconnect(false, "it was not let in");
    connection.m_authenticated = true;
    WireWriter welcome = StartMessage(MessageKind::Welcome);
    welcome(connection.ClientId(), m_network.Time().NetworkTime());
    Queue(connection.ClientId(), Channel::Reliable, welcome.Bytes());
}

void NetServer::ReceiveDatagram(ClientConnection& client, ByteSpan datagram, Channel channel) {
    if (!client.IsActive()) return;
    if (!client.floodGuard.AdmitBytes(datagram.size())) return Drop(client, "it floods the server");
    // Traffic before authentication does not count as a sign of life, so a connection that never
    // authenticates times out however much it sends.
    if (client.IsAuthenticated()) client.m_lastHeard = m_network.Time().RunningTime();
    const bool framed = client.link.Receive(datagram, channel, [&](ByteSpan message) {
        // Cleared for each message, so that a relay is charged to the message that caused it.
        m_sentToAll = false;
        client.floodGuard.AdmitMessage() ? Dispatch(client, message, channel) : Drop(client, "it floods the server");
        if (m_sentToAll && !client.floodGuard.AdmitRelay()) Drop(client, "it floods the other players");
        // Once the client has been dropped, the rest of the datagram is not wanted.
        return client.IsActive();
    });
    // Drop ignores a client that has already ended, so an earlier reason stands.
    if (!framed) Drop(client, "it sent a malformed or oversized message");
}

void NetServer::Dispatch(ClientConnection& client, ByteSpan message, Channel channel) {
    WireReader wire(message, &m_network);
    const auto kind = wire.Take<MessageKind>();
    // Handled ahead of the authentication check, because each handler was registered with its own
    // rule on whom it admits.
    if (kind == MessageKind::Broadcast) {
        const auto handlers = m_broadcasts.find(wire.Take<uint8_t>());
        if (handlers != m_broadcasts.end()) handlers->second(client, wire);
        return;
    }
    if (!client.IsAuthenticated()) return;
    switch (kind) {
        case MessageKind::Call: return m_replicator->ReceiveCall(client, channel, wire);
        case MessageKind::Poses: return m_replicator->ReceivePoses(client, channel, wire);
        // Only noted here. The next tick with room sends the world, and a repeated message has no
        // effect once the client observes.
        case MessageKind::Ready: client.ready = true; break;
        case MessageKind::Ping:
            // Only the latest ping is kept, with its time of arrival, until Flush answers it.
            client.unansweredPing = {wire.Take<double>(), m_network.Time().ElapsedTime()};
            client.m_roundTripTime = wire.Take<uint16_t>();
            break;
        default: break;
    }
}

// The client stays in the list until RemoveInactive, so this can be called while the list is being
// walked.
void NetServer::Drop(ClientConnection& client, std::string_view reason) {
    if (!client.IsActive()) return;
    Log::Warning("[Network] Disconnected client {} ({}): {}", client.ClientId(), client.Address(), reason);
    client.Disconnect(true, reason);
}

void NetServer::RemoveInactive() {
    // Collected first, because the listeners called below may change the list. These pointers also
    // keep each client alive until its objects are despawned.
    std::vector<ClientPointer> ended;
    for (const auto& [id, client] : m_clients) {
        if (!client->IsActive()) ended.push_back(client);
    }
    for (const ClientPointer& client : ended) {
        const int id = client->ClientId();
        // A listener may have stopped the server, which removes everybody.
        if (std::erase_if(m_clients, [id](const auto& entry) { return entry.first == id; }) == 0) continue;
        // The observers are plain pointers and must go together with the client.
        std::erase(m_observers, client.get());
        if (client->m_abrupt) {
            m_transport->StopConnection(id, true);
        } else {
            // A client that ends at running time 100 has until 105 to receive what is still
            // queued.
            m_closing[id] = {client, m_network.Time().RunningTime() + LONGEST_GOODBYE};
        }
        OnRemoteConnectionState(*client, RemoteConnectionState::Stopped);
        m_replicator->DespawnObjectsOf(*client);
    }
}

void NetServer::Tick() {
    RemoveInactive();
    if (!IsStarted()) return;
    m_replicator->BeginTick();
    AdmitReadyClients();
    if (!IsStarted()) return;

    const size_t largestMessage = m_transport->GetMTU(Channel::Unreliable) - MessageLink::FRAME_SIZE;
    // The poses are chosen once for all observers and then queued for each. The local client gets
    // none, since on a host both sides share the objects.
    m_replicator->ChoosePoses(m_observers, largestMessage);
    for (const auto& [id, client] : m_clients) {
        if (client->m_observing && !client->m_local) m_replicator->QueuePoses(*client, largestMessage);
        Flush(*client);
    }
    FlushClosing();
    m_transport->IterateOutgoing(NetSide::Server);
}

// Straight after the tick's changes went out, so that a newcomer gets none of them twice.
void NetServer::AdmitReadyClients() {
    std::vector<ClientPointer> admitted;
    for (const auto& [id, client] : m_clients) {
        const bool waiting = client->ready && !client->m_observing && client->IsActive();
        // The others wait for later ticks: of 40 clients that are ready at once, 16, 16 and 8 are
        // admitted over three ticks.
        if (waiting && admitted.size() < MAX_ADMISSIONS_PER_TICK) admitted.push_back(client);
    }
    if (admitted.empty()) return;

    // Described once, and the same bytes go to each newcomer.
    const WireWriter world = m_replicator->DescribeWorld();
    for (const ClientPointer& client : admitted) {
        client->link.Queue(Channel::Reliable, world.Bytes());
        client->m_observing = true;
        m_observers.push_back(client.get());
    }
    // A second pass, so that whatever a listener sends to the observers reaches all the newcomers,
    // and behind the world in their queues. A listener may also disconnect one whose turn has not
    // come.
    for (const ClientPointer& client : admitted) {
        if (client->IsActive()) OnClientLoadedStartScenes(*client);
    }
}

void NetServer::Flush(ClientConnection& client) {
    const NetTime& time = m_network.Time();
    if (const auto ping = std::exchange(client.unansweredPing, std::nullopt)) {
        WireWriter pong = StartMessage(MessageKind::Pong);
        // The middle value is how long the ping lay here. One that arrived at 10.00 and is
        // answered at 10.03 reports 0.03, so that this wait can be told from the time spent on the
        // way.
        pong(ping->clientTime, static_cast<float>(time.ElapsedTime() - ping->receivedAt), time.NetworkTime());
        client.link.Queue(Channel::Unreliable, pong.Bytes());
    }
    client.link.Flush();
    if (client.link.HasOverflowed()) Drop(client, "it does not keep up with what it is sent");
    // Measured in running time, to which a frame adds at most 0.25 seconds. A stall of 20 seconds
    // here therefore brings no client near its time-out.
    if (time.RunningTime() - client.LastHeard() > CONNECTION_TIMEOUT) Drop(client, "it timed out");
}

void NetServer::FlushClosing() {
    for (auto entry = m_closing.begin(); entry != m_closing.end();) {
        auto& [id, closing] = *entry;
        closing.client->link.Flush();
        // Happens once, when the link has run empty. The entry then stays until the transport
        // reports the disconnection to Receive, or until the deadline.
        if (closing.client->link.IsFlushed() && !std::exchange(closing.handedOver, true)) {
            // Flush before closing, or a kicked player never learns why.
            m_transport->IterateOutgoing(NetSide::Server);
            m_transport->StopConnection(id, false);
        }
        const bool overdue = m_network.Time().RunningTime() > closing.deadline;
        if (overdue) m_transport->StopConnection(id, true);
        entry = overdue ? m_closing.erase(entry) : std::next(entry);
    }
}

} // namespace pimlet
