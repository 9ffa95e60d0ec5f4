// The datagram library as a transport of the networking framework, under the scheme nerivo://.
#pragma once

#include "engine/net/transport.h"
#include "transport/adapter/client_socket.h"
#include "transport/adapter/server_socket.h"

namespace pimlet {

class Nerivo final : public Transport {
public:
    using EventLoopFactory = std::function<std::unique_ptr<nerivo::IEventLoop>()>;

    explicit Nerivo(nerivo::NerivoConfig config = {}, EventLoopFactory makeEventLoop = nerivo::MakeAsioEventLoop);

    std::string_view Name() const override { return "Nerivo"; }

    // The running server's port, else the one that the running client dialled, else the one that is set.
    uint16_t GetPort() const override;

    // 0 until the server first starts or is given a limit. A running server keeps the limit that it started with.
    void SetMaximumClients(int count) override;
    int GetMaximumClients() const override;

    // Both sides share one time-out. A running side keeps the one that it started with.
    void SetTimeout(float seconds, NetSide) override;
    float GetTimeout(NetSide) const override;

    bool StartConnection(NetSide side) override;
    // The local address that the client dials from; any when empty.
    void SetClientSourceAddress(std::string address) { m_clientSocket.SetSourceAddress(std::move(address)); }
    bool StopConnection(NetSide side) override;

    // Never immediate: what was queued for the client, such as the reason for a kick, is delivered first.
    bool StopConnection(int connectionId, bool immediately) override;
    void Shutdown();

    LocalConnectionState GetConnectionState(NetSide side) const override;
    RemoteConnectionState GetConnectionState(int connectionId) const;
    std::string GetConnectionAddress(int connectionId) const override;

    void SendToServer(Channel channel, ByteSpan data) override;

    // The id -1 stands for every client.
    void SendToClient(Channel channel, ByteSpan data, int connectionId) override;
    void IterateIncoming(NetSide side) override;
    void IterateOutgoing(NetSide side) override;

    size_t GetMTU(Channel channel) const override;
    size_t GetQueuedBytes(NetSide side, int connectionId) const override;

private:
    friend CommonSocket;
    friend ServerSocket;
    friend ClientSocket;

    nerivo::NerivoConfig m_nerivoConfig;
    EventLoopFactory m_makeEventLoop;
    int m_serverMaximumClients = 0;

    // When destroyed they tell their peers and join their threads, but report nothing: the listener may be gone.
    ServerSocket m_serverSocket{*this};
    ClientSocket m_clientSocket{*this};
};

} // namespace pimlet
