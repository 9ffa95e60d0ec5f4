/*
 * Runs WebSocket connections for both ends without a thread of its own: asio handlers run only
 * inside Side::Poll, which the Iterate and Close methods call. A Side owns the io_context and its
 * Peers. Each Peer chains its steps through Then, from the handshake to a read loop and a write
 * queue, and hands messages straight to the transport. A failure only marks the peer as ended, and
 * the reaping at the end of Poll drops it. A client whose single peer is gone then stops in
 * IterateIncoming.
 */
#include "engine/net/transports/web_socket_transport.h"

#include <deque>
#include <map>
#include <utility>

#include <fcntl.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "engine/base/log.h"

namespace pimlet {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// The largest payload, without the channel byte: a datagram of 16,384 bytes makes a message of
// 16,385.
constexpr size_t MAX_DATAGRAM_SIZE = 16 * 1024;
// Behind a backlog an unreliable datagram would only arrive stale.
constexpr size_t SHED_UNRELIABLE_ABOVE = 32 * 1024;
constexpr double HANDSHAKE_SECONDS = 10;
// Keeps a peer that never stops sending from holding up the frame.
constexpr int MAX_HANDLERS_PER_POLL = 20'000;
// Beast answers pings by itself, where the framework's flood guard cannot see them.
constexpr int MAX_CONTROL_FRAMES_PER_SECOND = 50;
// A client's Side numbers from 0 and adds just one peer, so that peer has this id.
constexpr int SERVER_CONNECTION_ID = 0;

// A server that restarts by executing itself must not inherit its old sockets.
void CloseOnExec(int descriptor) {
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

} // namespace

// One WebSocket. Its pending operations keep it alive; its side reads the flags after every poll.
class WebSocketTransport::Peer : public std::enable_shared_from_this<Peer> {
public:
    // Starts nothing asynchronous, because shared_from_this works only once a shared_ptr owns the
    // peer. AddPeer creates that pointer, and then Accept or Connect begins.
    Peer(WebSocketTransport& transport, NetSide side, int id, tcp::socket socket)
        : m_transport(transport), m_side(side), m_id(id), m_createdAt(transport.Now()), m_stream(std::move(socket)) {
        m_stream.binary(true);
        m_stream.read_message_max(MAX_DATAGRAM_SIZE + 1);
        m_stream.control_callback([this](auto&&...) { OnControlFrame(); });
    }

    void Accept() { m_stream.async_accept(Then(&Peer::OnOpen)); }

    void Connect(const tcp::resolver::results_type& addresses) {
        asio::async_connect(m_stream.next_layer(), addresses, Then(&Peer::Upgrade));
    }

    // Queues a copy, so the caller may reuse its data at once. Before the handshake is done, or
    // once a close was asked for, the message is dropped silently.
    void Send(Channel channel, ByteSpan data) {
        if (!m_opened || m_closing) return;
        if (channel == Channel::Unreliable && m_queuedBytes > SHED_UNRELIABLE_ABOVE) return;
        std::vector<uint8_t>& message = m_outgoing.emplace_back(data.size() + 1, static_cast<uint8_t>(channel));
        std::copy(data.begin(), data.end(), message.begin() + 1);
        m_queuedBytes += message.size();
        // Beast permits one write at a time. A size of 1 means that none was under way; otherwise
        // OnWritten gets to this message in its turn. Growing a deque at the back leaves the front
        // element in place, so a running write keeps its buffer.
        if (m_outgoing.size() == 1) WriteNext();
    }

    // Acts on the first call only. While messages are queued it just sets the flag, and the last
    // OnWritten shuts down the sending half.
    void CloseWhenSent() {
        if (!std::exchange(m_closing, true) && m_outgoing.empty()) WriteNext();
    }

    // Closing the socket makes pending operations complete with an error, which leads back here,
    // so a repeated call must stay harmless.
    void Abort() {
        m_ended = true;
        ErrorCode ignored;
        m_stream.next_layer().close(ignored);
    }

    std::string Address() const {
        ErrorCode ignored;
        const tcp::endpoint remote = m_stream.next_layer().remote_endpoint(ignored);
        const std::string host = remote.address().to_string();
        return remote.address().is_v6() ? fmt::format("[{}]:{}", host, remote.port())
                                        : fmt::format("{}:{}", host, remote.port());
    }

    size_t QueuedBytes() const { return m_queuedBytes; }
    bool WasOpened() const { return m_opened; }
    // An opened peer is over only once it has ended. One still in its handshake also runs out of
    // time, so a silent caller cannot keep its slot.
    bool IsOver() const { return m_ended || (!m_opened && m_transport.Now() - m_createdAt > HANDSHAKE_SECONDS); }

private:
    // A completion handler that goes on with the given step, or ends the connection on an error.
    struct Continuation {
        std::shared_ptr<Peer> peer;
        void (Peer::*step)();

        void operator()(ErrorCode error, const auto&...) const {
            // An operation may have succeeded just before an Abort. Its handler still arrives, and
            // m_ended keeps the step from running.
            error || peer->m_ended ? peer->Abort() : (*peer.*step)();
        }
    };

    Continuation Then(void (Peer::*step)()) { return {shared_from_this(), step}; }

    void Upgrade() { m_stream.async_handshake(m_transport.GetClientAddress(), "/", Then(&Peer::OnOpen)); }

    void OnOpen() {
        // Set before the transport hears of the connection, because Send drops everything until
        // then.
        m_opened = true;
        ErrorCode ignored;
        m_stream.next_layer().set_option(tcp::no_delay(true), ignored);
        if (m_side == NetSide::Server) {
            m_transport.HandleRemoteConnectionState(m_id, RemoteConnectionState::Started);
        } else {
            m_transport.SetState(NetSide::Client, LocalConnectionState::Started);
        }
        ReadNext();
    }

    void ReadNext() { m_stream.async_read(m_incoming, Then(&Peer::OnRead)); }

    void OnRead() {
        // Points into m_incoming, so it holds only until the clear below.
        const ByteSpan message(static_cast<const uint8_t*>(m_incoming.data().data()), m_incoming.size());
        if (message.empty()) return Abort();
        const Channel channel = message[0] == 0 ? Channel::Reliable : Channel::Unreliable;
        if (m_side == NetSide::Server) {
            m_transport.HandleServerReceivedDataArgs(m_id, message.subspan(1), channel);
        } else {
            m_transport.HandleClientReceivedDataArgs(message.subspan(1), channel);
        }
        // async_read appends to the buffer; without this the next message would follow the old
        // one.
        m_incoming.clear();
        ReadNext();
    }

    // Counts control frames per whole second of the transport's clock. The 51st in one second ends
    // the connection, and the test of m_ended avoids a second warning.
    void OnControlFrame() {
        const auto second = static_cast<int64_t>(m_transport.Now());
        if (std::exchange(m_controlSecond, second) != second) m_controlFrames = 0;
        if (++m_controlFrames <= MAX_CONTROL_FRAMES_PER_SECOND || m_ended) return;
        // Logged before Abort, as a closed socket no longer knows its remote address.
        Log::Warning("[Network] Disconnected {}: it floods the WebSocket with pings", Address());
        Abort();
    }

    void WriteNext() {
        if (!m_outgoing.empty()) {
            m_stream.async_write(asio::buffer(m_outgoing.front()), Then(&Peer::OnWritten));
        } else if (m_closing) {
            // Only the sending half: closing with unread input would reset the connection and lose what was sent.
            ErrorCode ignored;
            m_stream.next_layer().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    void OnWritten() {
        m_queuedBytes -= m_outgoing.front().size();
        m_outgoing.pop_front();
        WriteNext();
    }

    WebSocketTransport& m_transport;
    NetSide m_side;
    int m_id;
    double m_createdAt;
    boost::beast::websocket::stream<tcp::socket, false> m_stream;
    boost::beast::flat_buffer m_incoming;
    std::deque<std::vector<uint8_t>> m_outgoing;
    // Counts channel bytes too, and the message being written in full until it is done.
    size_t m_queuedBytes = 0;
    int64_t m_controlSecond = 0;
    int m_controlFrames = 0;
    bool m_opened = false;
    bool m_closing = false;
    bool m_ended = false;
};

// The server side with its listening socket and peers, or the client side with its one peer.
class WebSocketTransport::Side {
public:
    Side(WebSocketTransport& transport, NetSide side) : m_transport(transport), m_side(side) {}

    ErrorCode Listen(const std::string& host, uint16_t port) {
        ErrorCode error;
        const auto addresses = tcp::resolver(m_context).resolve(host, std::to_string(port), error);
        if (error) return error;
        const tcp::endpoint local = *addresses.begin();
        if (m_acceptor.open(local.protocol(), error)) return error;
        CloseOnExec(m_acceptor.native_handle());
        m_acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (m_acceptor.bind(local, error) || m_acceptor.listen(tcp::acceptor::max_listen_connections, error)) {
            return error;
        }
        // With port 0 the system picks one, and this stores the real number.
        m_transport.SetPort(m_acceptor.local_endpoint(error).port());
        // Makes accept return an error when nobody is waiting, which is how AcceptWaiting ends.
        m_acceptor.non_blocking(true, error);
        return error;
    }

    // Resolving blocks, connecting does not. The result tells only of a failed lookup; a refused
    // connection shows later as a reaped peer.
    ErrorCode Connect(const std::string& host, uint16_t port) {
        ErrorCode error;
        const auto addresses = tcp::resolver(m_context).resolve(host, std::to_string(port), error);
        if (!error) AddPeer(tcp::socket(m_context)).Connect(addresses);
        return error;
    }

    Peer* Find(int id) const {
        const auto found = m_peers.find(id);
        return found == m_peers.end() ? nullptr : found->second.get();
    }

    void Poll() {
        if (m_acceptor.is_open()) AcceptWaiting();
        // A context that ran out of work counts as stopped, and poll_one would run nothing more.
        m_context.restart();
        for (int handled = 0; handled < MAX_HANDLERS_PER_POLL && m_context.poll_one() > 0;) ++handled;
        std::erase_if(m_peers, [this](const auto& entry) { return Reap(entry.first, *entry.second); });
    }

private:
    void AcceptWaiting() {
        for (ErrorCode error; !error;) {
            tcp::socket socket = m_acceptor.accept(error);
            // On an error the loop's own condition ends it. When the server is full, the socket
            // closes as it goes out of scope and the next one is taken. Peers still in their
            // handshake count as well.
            if (error || std::ssize(m_peers) >= m_transport.GetMaximumClients()) continue;
            CloseOnExec(socket.native_handle());
            AddPeer(std::move(socket)).Accept();
        }
    }

    // Ids are not reused while the Side lives, so a late call with an old id cannot hit a
    // newcomer.
    Peer& AddPeer(tcp::socket socket) {
        const int id = m_nextId++;
        return *(m_peers[id] = std::make_shared<Peer>(m_transport, m_side, id, std::move(socket)));
    }

    bool Reap(int id, Peer& peer) {
        if (!peer.IsOver()) return false;
        peer.Abort();
        // A peer that never opened was never reported as Started, so it gets no Stopped either.
        if (m_side == NetSide::Server && peer.WasOpened()) {
            m_transport.HandleRemoteConnectionState(id, RemoteConnectionState::Stopped);
        }
        return true;
    }

    WebSocketTransport& m_transport;
    NetSide m_side;
    // Declared before the acceptor and the peers, so that it is destroyed after them.
    asio::io_context m_context{1};
    tcp::acceptor m_acceptor{m_context};
    std::map<int, std::shared_ptr<Peer>> m_peers;
    int m_nextId = 0;
};

WebSocketTransport::WebSocketTransport() = default;
WebSocketTransport::~WebSocketTransport() = default;

bool WebSocketTransport::OpenServer() {
    std::string host = GetServerBindAddress(AddressType::IPv6);
    if (host.empty()) host = GetServerBindAddress(AddressType::IPv4);
    if (host.empty()) host = "0.0.0.0";
    auto server = std::make_unique<Side>(*this, NetSide::Server);
    if (const ErrorCode error = server->Listen(host, GetPort())) {
        Log::Error("[Network] Cannot listen on WebSocket {}:{}: {}", host, GetPort(), error.message());
        return false;
    }
    m_server = std::move(server);
    return true;
}

bool WebSocketTransport::OpenClient() {
    auto client = std::make_unique<Side>(*this, NetSide::Client);
    if (client->Connect(GetClientAddress(), GetPort())) {
        Log::Warning("[Network] Could not resolve server address: {}", GetClientAddress());
        return false;
    }
    m_client = std::move(client);
    return true;
}

// Needs an open server. The last poll lets queued messages leave as far as the sockets take them
// without waiting.
void WebSocketTransport::CloseServer() {
    m_server->Poll();
    m_server.reset();
}

void WebSocketTransport::CloseClient() {
    m_client->Poll();
    m_client.reset();
}

bool WebSocketTransport::StopConnection(int connectionId, bool immediately) {
    Peer* peer = m_server ? m_server->Find(connectionId) : nullptr;
    if (peer) immediately ? peer->Abort() : peer->CloseWhenSent();
    return peer != nullptr;
}

std::string WebSocketTransport::GetConnectionAddress(int connectionId) const {
    const Peer* peer = m_server ? m_server->Find(connectionId) : nullptr;
    return peer ? peer->Address() : std::string();
}

void WebSocketTransport::SendToServer(Channel channel, ByteSpan data) {
    if (Peer* peer = m_client ? m_client->Find(SERVER_CONNECTION_ID) : nullptr) peer->Send(channel, data);
}

void WebSocketTransport::SendToClient(Channel channel, ByteSpan data, int connectionId) {
    if (Peer* peer = m_server ? m_server->Find(connectionId) : nullptr) peer->Send(channel, data);
}

void WebSocketTransport::IterateIncoming(NetSide side) {
    if (Side* sockets = SideOf(side)) sockets->Poll();
    // Checked after Poll has returned, so that stopping cannot destroy the Side in the middle of
    // its own poll.
    if (side == NetSide::Client && m_client && !m_client->Find(SERVER_CONNECTION_ID)) StopConnection(NetSide::Client);
}

// Polls again so that queued writes go on; messages that have arrived meanwhile are handled here
// too.
void WebSocketTransport::IterateOutgoing(NetSide side) {
    if (Side* sockets = SideOf(side)) sockets->Poll();
}

size_t WebSocketTransport::GetMTU(Channel) const {
    return MAX_DATAGRAM_SIZE;
}

size_t WebSocketTransport::GetQueuedBytes(NetSide side, int connectionId) const {
    const Side* sockets = SideOf(side);
    const Peer* peer = sockets ? sockets->Find(side == NetSide::Server ? connectionId : SERVER_CONNECTION_ID) : nullptr;
    return peer ? peer->QueuedBytes() : 0;
}

} // namespace pimlet
