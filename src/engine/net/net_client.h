// The client side of the network: its connection to one server, and broadcasts. NetworkManager starts and stops it.
#pragma once

#include <map>
#include <memory>

#include "engine/base/signal.h"
#include "engine/net/broadcast.h"

namespace pimlet {

class ClientReplicator;
class Transport;

class NetClient {
public:
    // Started means that the transport is connected. The server lets the client in later, or not at all.
    Signal<LocalConnectionState> OnConnectionState;
    Signal<> OnAuthenticated;
    // The server has gone silent. The connection stops right afterwards.
    Signal<> OnTimeOut;
    // The transport's words for why the connection is about to end, which the player should read.
    Signal<const std::string&> OnTransportProblem;

    explicit NetClient(NetworkManager& network);
    ~NetClient();

    LocalConnectionState State() const { return m_state; }
    bool IsStarted() const { return m_state == LocalConnectionState::Started; }
    bool IsAuthenticated() const { return m_clientId != NO_CLIENT; }
    // NO_CLIENT until authenticated.
    int ClientId() const { return m_clientId; }

    template <class T>
    void Broadcast(const T& broadcast, Channel channel = Channel::Reliable) {
        Queue(channel, ComposeBroadcast(broadcast).Bytes());
    }
    // The handler is a method of the owner or any callable, taking (const T&). It stays until the owner is destroyed
    // or unregisters it.
    template <class T, class Owner, class Handler>
    void RegisterBroadcast(Owner* owner, Handler handler) {
        m_broadcasts[T::BROADCAST_ID].Connect(owner, [=](WireReader wire) {
            const T broadcast = wire.Take<T>();
            if (wire.Ok()) InvokeHandler(owner, handler, broadcast);
        });
    }
    template <class T>
    void UnregisterBroadcast(const Tracked* owner) {
        m_broadcasts[T::BROADCAST_ID].Disconnect(owner);
    }

    // The rest is for the framework.
    bool Start(std::unique_ptr<Transport> transport);
    void Stop();
    void Receive();
    void Tick();
    void Queue(Channel channel, ByteSpan message);

private:
    struct Session;

    bool IsActive() const { return IsStarted() || m_state == LocalConnectionState::Starting; }
    void SetState(LocalConnectionState state);
    void ReceiveDatagram(Session& session, ByteSpan datagram, Channel channel);
    void Dispatch(ByteSpan message, Channel channel);
    void ReceiveWelcome(WireReader& wire);
    void ReceivePong(WireReader& wire);
    void SendPingWhenDue();

    NetworkManager& m_network;
    LocalConnectionState m_state = LocalConnectionState::Stopped;
    int m_clientId = NO_CLIENT;
    std::map<uint8_t, Signal<WireReader>> m_broadcasts;
    // Shared, so that a handler may stop the client in the middle of the message that it handles.
    std::shared_ptr<Session> m_session;
    std::unique_ptr<ClientReplicator> m_replicator;
};

} // namespace pimlet
