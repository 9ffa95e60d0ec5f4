// The server side of the network: its connections, broadcasts, and spawning. NetworkManager starts and stops it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/signal.h"
#include "engine/net/broadcast.h"
#include "engine/net/connection.h"

namespace pimlet {

class Authenticator;
class ServerReplicator;
class TransportInbox;
class TransportMultiplexer;
struct ClientConnection;
struct NetAddress;

class NetServer : public Tracked {
public:
    Signal<LocalConnectionState> OnConnectionState;
    // Started comes before authentication. At Stopped the client's objects still stand; they are despawned next.
    Signal<Connection&, RemoteConnectionState> OnRemoteConnectionState;
    // The client has been sent the world: from now on it can take calls and own objects.
    Signal<Connection&> OnClientLoadedStartScenes;

    explicit NetServer(NetworkManager& network);
    ~NetServer();

    LocalConnectionState State() const { return m_state; }
    bool IsStarted() const { return m_state == LocalConnectionState::Started; }
    // The port of each address that the server listens on, which differs from the one asked for when that was 0.
    uint16_t Port(size_t addressIndex = 0) const;

    // In order of id, authenticated or not.
    std::vector<Connection*> Clients() const;
    int ClientCount() const { return static_cast<int>(m_clients.size()); }
    Connection* Find(int clientId) const;

    // What a client is told when its address already holds as many connections as one may. Read at the start.
    void SetRefusalNotice(std::vector<uint8_t> message) { m_refusalNotice = std::move(message); }

    // Without an authenticator everybody is let in.
    void SetAuthenticator(Authenticator* authenticator);
    Authenticator* GetAuthenticator() const;

    template <class T>
    void Broadcast(const Connection& target, const T& broadcast, Admit admit = Admit::Authenticated) {
        if (target.IsAuthenticated() || admit == Admit::Anyone) {
            Queue(target.ClientId(), Channel::Reliable, ComposeBroadcast(broadcast).Bytes());
        }
    }
    template <class T>
    void BroadcastToAll(const T& broadcast, Channel channel = Channel::Reliable) {
        QueueForAuthenticated(channel, ComposeBroadcast(broadcast).Bytes());
    }
    // The handler is a method of the owner or any callable, taking (Connection&, const T&). It stays until the owner
    // is destroyed or unregisters it.
    template <class T, class Owner, class Handler>
    void RegisterBroadcast(Owner* owner, Handler handler, Admit admit = Admit::Authenticated) {
        m_broadcasts[T::BROADCAST_ID].Connect(owner, [=](Connection& sender, WireReader wire) {
            if (!sender.IsAuthenticated() && admit != Admit::Anyone) return;
            const T broadcast = wire.Take<T>();
            if (wire.Ok()) InvokeHandler(owner, handler, sender, broadcast);
        });
    }
    template <class T>
    void UnregisterBroadcast(const Tracked* owner) {
        m_broadcasts[T::BROADCAST_ID].Disconnect(owner);
    }

    // An active copy of a template, to be given its starting values and then to Spawn. Null, with an error in the log,
    // for a template that does not exist or has no networked component.
    SceneObject* TakeFromPool(const std::string& templateName, Vec3 position, Quat rotation = {});
    // An owner's objects are despawned when it leaves.
    void Spawn(SceneObject& object, Connection* owner = nullptr);
    void Despawn(SceneObject& object);

    // The rest is for the framework.
    bool Start(std::span<const NetAddress> addresses);
    void Stop();
    void Receive();
    void Tick();
    void Queue(int clientId, Channel channel, ByteSpan message);
    void QueueForObservers(Channel channel, ByteSpan message, int except = NO_CLIENT);
    void MarkAsLocalClient(int clientId);
    ServerReplicator& Replicator() { return *m_replicator; }

private:
    using ClientPointer = std::shared_ptr<ClientConnection>;

    // A connection that has ended for the game, but whose last messages are still on their way.
    struct Closing {
        ClientPointer client;
        double deadline;
        bool handedOver = false;
    };

    // Good until a client is added or removed.
    const ClientPointer* FindClient(int clientId) const;
    void SetState(LocalConnectionState state);
    void QueueForAuthenticated(Channel channel, ByteSpan message);
    void Accept(int clientId);
    void Settle(Connection& connection, bool accepted);
    void ReceiveDatagram(ClientConnection& client, ByteSpan datagram, Channel channel);
    void Dispatch(ClientConnection& client, ByteSpan message, Channel channel);
    void Drop(ClientConnection& client, std::string_view reason);
    void RemoveInactive();
    void AdmitReadyClients();
    void Flush(ClientConnection& client);
    void FlushClosing();

    NetworkManager& m_network;
    LocalConnectionState m_state = LocalConnectionState::Stopped;
    Ref<Authenticator> m_authenticator;
    std::vector<uint8_t> m_refusalNotice;
    std::map<uint8_t, Signal<Connection&, WireReader>> m_broadcasts;
    // Shared, so that a handler may stop the server in the middle of the message that it handles.
    std::shared_ptr<TransportInbox> m_inbox;
    std::unique_ptr<TransportMultiplexer> m_transport;
    std::unique_ptr<ServerReplicator> m_replicator;
    // In order of id, in one block, which the server walks several times a frame and searches for every datagram.
    std::vector<std::pair<int, ClientPointer>> m_clients;
    std::vector<ClientConnection*> m_observers;
    std::map<int, Closing> m_closing;
    // Whether the message at hand has caused one to everybody.
    bool m_sentToAll = false;
};

} // namespace pimlet
