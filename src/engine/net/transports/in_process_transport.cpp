/*
 * Joins clients to servers through a process-wide map from port to listening transport. Each
 * connection is a Link that both ends share, with one queue of bytes for each direction. Sending
 * only appends to a queue, and the other end delivers it in its next IterateIncoming. Closing
 * mostly just marks the Link, so the other end still drains what was queued before it reports the
 * end.
 */
#include "engine/net/transports/in_process_transport.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/net/wire.h"

namespace pimlet {
namespace {

std::map<uint16_t, InProcessTransport*> s_listening;

void Push(WireWriter& queue, Channel channel, ByteSpan data) {
    queue(channel);
    queue.WriteBlock(data);
}

// What deliver pushed onto this same queue would be lost in the Clear at the end.
void Drain(WireWriter& queue, auto&& deliver) {
    for (WireReader datagrams(queue.Bytes()); !datagrams.AtEnd();) {
        const auto channel = datagrams.Take<Channel>();
        deliver(datagrams.ReadBlock(), channel);
    }
    queue.Clear();
}

} // namespace

struct InProcessTransport::Link {
    WireWriter toServer;
    WireWriter toClient;
    bool reported = false;
    bool closed = false;
};

InProcessTransport::~InProcessTransport() {
    // Calls the closing steps directly rather than StopConnection, so the listener hears nothing
    // from a transport that is being destroyed.
    CloseClient();
    CloseServer();
}

bool InProcessTransport::OpenServer() {
    // Port 0 becomes one above the highest port in use: with 7 and 12 taken, it is 13.
    if (GetPort() == 0) SetPort(s_listening.empty() ? 1 : static_cast<uint16_t>(s_listening.rbegin()->first + 1));
    if (s_listening.emplace(GetPort(), this).second) return true;
    Log::Error("[Network] Cannot listen on in-process port {}: the port is already in use", GetPort());
    return false;
}

bool InProcessTransport::OpenClient() {
    const auto found = s_listening.find(GetPort());
    if (found == s_listening.end()) return false;
    InProcessTransport& server = *found->second;
    // Closed links count as well until ReceiveOnServer erases them.
    if (std::ssize(server.m_clients) >= server.GetMaximumClients()) return false;
    m_linkToServer = server.m_clients[server.m_nextConnectionId++] = std::make_shared<Link>();
    SetState(NetSide::Client, LocalConnectionState::Started);
    return true;
}

void InProcessTransport::CloseServer() {
    // Matches the pointer and not the port, since a client, or a server that failed to open, can
    // hold the same port number as the transport that listens there.
    std::erase_if(s_listening, [this](const auto& entry) { return entry.second == this; });
    for (const auto& [id, link] : m_clients) link->closed = true;
    m_clients.clear();
}

void InProcessTransport::CloseClient() {
    if (m_linkToServer) std::exchange(m_linkToServer, nullptr)->closed = true;
}

bool InProcessTransport::StopConnection(int connectionId, bool immediately) {
    const auto found = m_clients.find(connectionId);
    if (found == m_clients.end()) return false;
    if (immediately) found->second->toClient.Clear();
    // The entry stays in the map, as ReceiveOnServer has yet to report Stopped for it.
    found->second->closed = true;
    return true;
}

void InProcessTransport::SendToServer(Channel channel, ByteSpan data) {
    if (m_linkToServer && !m_linkToServer->closed) Push(m_linkToServer->toServer, channel, data);
}

void InProcessTransport::SendToClient(Channel channel, ByteSpan data, int connectionId) {
    const auto found = m_clients.find(connectionId);
    if (found != m_clients.end() && !found->second->closed) Push(found->second->toClient, channel, data);
}

size_t InProcessTransport::GetQueuedBytes(NetSide side, int connectionId) const {
    // The size includes the channel and block framing that Push adds to each datagram.
    if (side == NetSide::Client) return m_linkToServer ? m_linkToServer->toServer.Size() : 0;
    const auto found = m_clients.find(connectionId);
    return found == m_clients.end() ? 0 : found->second->toClient.Size();
}

void InProcessTransport::IterateIncoming(NetSide side) {
    side == NetSide::Server ? ReceiveOnServer() : ReceiveOnClient();
}

void InProcessTransport::ReceiveOnServer() {
    for (auto entry = m_clients.begin(); entry != m_clients.end();) {
        const int id = entry->first;
        Link& link = *entry->second;
        // A client that connected and closed between two calls still gets the full sequence:
        // Started, its data, Stopped.
        if (!std::exchange(link.reported, true)) HandleRemoteConnectionState(id, RemoteConnectionState::Started);
        Drain(link.toServer, [&](ByteSpan data, Channel channel) { HandleServerReceivedDataArgs(id, data, channel); });
        if (link.closed) HandleRemoteConnectionState(id, RemoteConnectionState::Stopped);
        entry = link.closed ? m_clients.erase(entry) : std::next(entry);
    }
}

void InProcessTransport::ReceiveOnClient() {
    if (!m_linkToServer) return;
    Drain(m_linkToServer->toClient,
          [&](ByteSpan data, Channel channel) { HandleClientReceivedDataArgs(data, channel); });
    // Comes after the drain, so the server's last data arrives first. It also resets
    // m_linkToServer.
    if (m_linkToServer->closed) StopConnection(NetSide::Client);
}

} // namespace pimlet
