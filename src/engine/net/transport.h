// What carries the framework's bytes. A transport has a server side and a client side, and moves datagrams of up to
// GetMTU() bytes on a reliable and an unreliable channel; packing and splitting messages is the framework's job.
//
// Everything here is called on the main thread, and a transport reports (Handle...) only from inside such a call.
#pragma once

#include <string>

#include "engine/net/net_types.h"

namespace pimlet {

enum class AddressType : uint8_t { IPv4, IPv6 };

// Hears what a transport reports. It only takes notes and never calls back into the transport.
class TransportListener {
public:
    virtual void OnServerConnectionState(LocalConnectionState) {}
    virtual void OnClientConnectionState(LocalConnectionState) {}
    virtual void OnRemoteConnectionState(int /*connectionId*/, RemoteConnectionState) {}
    virtual void OnServerReceivedData(int /*connectionId*/, ByteSpan, Channel) {}
    virtual void OnClientReceivedData(ByteSpan, Channel) {}
    // Why the connection to the server is about to end, in words for its player, when the transport knows.
    virtual void OnClientProblem(std::string_view) {}

    // Seconds on a steady clock that runs with this process's frames, and stands still while it is paused.
    virtual double TransportTime() const = 0;

protected:
    ~TransportListener() = default;
};

class Transport {
public:
    static constexpr int DEFAULT_MAXIMUM_CLIENTS = 4095;

    Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;
    virtual ~Transport() = default;

    virtual void Initialize(TransportListener& listener) { m_listener = &listener; }
    virtual std::string_view Name() const = 0;

    // Settings, read when a side starts. An empty bind address means every interface.
    virtual void SetClientAddress(std::string address) { m_clientAddress = std::move(address); }
    virtual std::string GetClientAddress() const { return m_clientAddress; }
    virtual void SetServerBindAddress(std::string address, AddressType type) {
        m_bindAddresses[static_cast<size_t>(type)] = std::move(address);
    }
    virtual std::string GetServerBindAddress(AddressType type) const {
        return m_bindAddresses[static_cast<size_t>(type)];
    }
    virtual void SetMaximumClients(int count) { m_maximumClients = count; }
    virtual int GetMaximumClients() const { return m_maximumClients; }
    // A server given port 0 picks a free one, which GetPort() then tells.
    virtual void SetPort(uint16_t port) { m_port = port; }
    virtual uint16_t GetPort() const { return m_port; }
    // Peers that one address (an IPv6 /64) may hold with the server, those still connecting too; 0 is no limit. The
    // multiplexer keeps the game's limit below this one, so that it can tell a refused player why.
    virtual void SetPeersPerAddress(int count) { m_peersPerAddress = count; }
    virtual int GetPeersPerAddress() const { return m_peersPerAddress; }
    // The framework times silent peers out by itself, on the game's clock. This is only the transport's own backstop.
    virtual void SetTimeout(float seconds, NetSide) { m_timeout = seconds; }
    virtual float GetTimeout(NetSide) const { return m_timeout; }

    // A server that is not Started after this and one IterateIncoming has failed, and has logged why.
    virtual bool StartConnection(NetSide side) = 0;
    // Sends what it can of what is queued, and tells the peers. The transport may be destroyed right afterwards.
    virtual bool StopConnection(NetSide side) = 0;
    // Closes one client's connection; unless `immediately`, what was queued for it is delivered first.
    virtual bool StopConnection(int connectionId, bool immediately) = 0;
    virtual LocalConnectionState GetConnectionState(NetSide side) const = 0;
    virtual std::string GetConnectionAddress(int connectionId) const = 0;

    // Both copy the bytes.
    virtual void SendToServer(Channel channel, ByteSpan data) = 0;
    virtual void SendToClient(Channel channel, ByteSpan data, int connectionId) = 0;

    // Every frame: reports state changes, then what arrived. A connection is reported before its first data, and
    // its last data before its end.
    virtual void IterateIncoming(NetSide side) = 0;
    // Every tick: sends what was queued.
    virtual void IterateOutgoing(NetSide side) = 0;

    virtual size_t GetMTU(Channel channel) const = 0;
    // Reliable bytes that the peer has not taken yet. The framework holds back while this is large, so a big message
    // never overruns the transport's own queue. The client side ignores the id.
    virtual size_t GetQueuedBytes(NetSide side, int connectionId) const = 0;

protected:
    void HandleServerConnectionState(LocalConnectionState state) { m_listener->OnServerConnectionState(state); }
    void HandleClientConnectionState(LocalConnectionState state) { m_listener->OnClientConnectionState(state); }
    void HandleRemoteConnectionState(int connectionId, RemoteConnectionState state) {
        m_listener->OnRemoteConnectionState(connectionId, state);
    }
    void HandleServerReceivedDataArgs(int connectionId, ByteSpan data, Channel channel) {
        m_listener->OnServerReceivedData(connectionId, data, channel);
    }
    void HandleClientReceivedDataArgs(ByteSpan data, Channel channel) {
        m_listener->OnClientReceivedData(data, channel);
    }
    void HandleClientProblem(std::string_view problem) { m_listener->OnClientProblem(problem); }
    double Now() const { return m_listener->TransportTime(); }

private:
    TransportListener* m_listener = nullptr;
    std::string m_clientAddress = "localhost";
    std::string m_bindAddresses[2];
    uint16_t m_port = DEFAULT_PORT;
    int m_maximumClients = DEFAULT_MAXIMUM_CLIENTS;
    int m_peersPerAddress = 0;
    float m_timeout = 30.0f;
};

} // namespace pimlet
