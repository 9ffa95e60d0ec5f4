/*
 * Messages wait in two buffers, each preceded by its length, until a flush cuts them into
 * datagrams. The reliable buffer is a byte stream whose flush stops when the transport has enough
 * to do, so a sent prefix may stay in front of the rest. The unreliable buffer is emptied by every
 * flush. Both channels are unpacked by the same loop, but only the reliable one keeps an
 * unfinished tail for the next datagram.
 */
#include "engine/net/link/message_link.h"

#include <algorithm>

#include "engine/net/transport.h"

namespace pimlet {
namespace {

constexpr size_t TRANSPORT_BACKLOG = 64 * 1024;
constexpr size_t MAX_UNRELIABLE_PER_FLUSH = 32 * 1024;
// A buffer that has grown past this for one large message is given back afterwards.
constexpr size_t KEPT_CAPACITY = 8 * 1024;
constexpr size_t LONGEST_LENGTH = 5;

} // namespace

MessageLink::MessageLink(Transport& transport, NetSide side, int connectionId, size_t maxIncoming)
    : m_transport(transport),
      m_side(side),
      m_connectionId(connectionId),
      m_maxIncoming(maxIncoming),
      m_unreliableMtu(transport.GetMTU(Channel::Unreliable)) {}

void MessageLink::Queue(Channel channel, ByteSpan message) {
    if (channel == Channel::Unreliable && message.size() + FRAME_SIZE <= m_unreliableMtu) {
        if (m_unreliable.Size() < MAX_UNRELIABLE_PER_FLUSH) m_unreliable.WriteBlock(message);
        return;
    }
    // The flag never goes back, so after one dropped message nothing more is queued and the peer
    // gets no stream with a hole in it.
    m_overflowed |= m_reliable.Size() - m_reliableSent + message.size() > MAX_QUEUED_BYTES;
    if (!m_overflowed) m_reliable.WriteBlock(message);
}

void MessageLink::Flush(bool everything) {
    if (!IsFlushed()) FlushReliable(everything);
    FlushUnreliable();
}

void MessageLink::FlushReliable(bool everything) {
    const size_t mtu = m_transport.GetMTU(Channel::Reliable);
    size_t backlog = m_transport.GetQueuedBytes(m_side, m_connectionId);
    ByteSpan rest = m_reliable.Bytes().subspan(m_reliableSent);
    while (!rest.empty() && (everything || backlog < TRANSPORT_BACKLOG)) {
        const size_t size = std::min(mtu, rest.size());
        Send(Channel::Reliable, rest.first(size));
        rest = rest.subspan(size);
        backlog += size;
    }

    m_reliableSent = m_reliable.Size() - rest.size();
    // Moving the rest only once as much has been sent keeps the copying in proportion to the
    // traffic: with 100 KB queued, 40 KB sent leaves the buffer alone and 50 KB moves the other
    // 50.
    if (m_reliableSent < rest.size()) return;
    if (rest.empty() && m_reliable.Size() <= KEPT_CAPACITY) {
        m_reliable.Clear();
    } else {
        WireWriter unsent;
        unsent.WriteBytes(rest);
        m_reliable = std::move(unsent);
    }
    m_reliableSent = 0;
}

void MessageLink::FlushUnreliable() {
    ByteSpan rest = m_unreliable.Bytes();
    while (!rest.empty()) {
        size_t size = 0;
        // Takes as many whole messages as fit. Queue admits none that is too long on its own, so
        // size ends above 0; the outer loop relies on that to finish.
        for (WireReader messages(rest); !messages.AtEnd();) {
            messages.ReadBlock();
            const size_t withMessage = rest.size() - messages.Rest().size();
            if (withMessage > m_unreliableMtu) break;
            size = withMessage;
        }
        Send(Channel::Unreliable, rest.first(size));
        rest = rest.subspan(size);
    }
    m_unreliable.Clear();
}

void MessageLink::Send(Channel channel, ByteSpan datagram) {
    if (m_side == NetSide::Server) {
        m_transport.SendToClient(channel, datagram, m_connectionId);
    } else {
        m_transport.SendToServer(channel, datagram);
    }
}

bool MessageLink::Receive(ByteSpan datagram, Channel channel, const Handler& handle) {
    if (channel == Channel::Unreliable) return Unpack(datagram, handle).has_value();

    m_unfinished.insert(m_unfinished.end(), datagram.begin(), datagram.end());
    const std::optional<size_t> used = Unpack(m_unfinished, handle);
    if (!used) return false;
    m_unfinished.erase(m_unfinished.begin(), m_unfinished.begin() + static_cast<ptrdiff_t>(*used));
    if (*used > KEPT_CAPACITY) m_unfinished.shrink_to_fit();
    return true;
}

std::optional<size_t> MessageLink::Unpack(ByteSpan bytes, const Handler& handle) const {
    ByteSpan rest = bytes;
    while (!rest.empty()) {
        WireReader frame(rest);
        const uint64_t length = frame.ReadVarint(32);
        // A 32-bit varint takes up to 5 bytes, 7 bits in each. With fewer at hand the length may
        // just be cut off; with 5, a failed read means a bad one.
        if (!frame.Ok() && rest.size() < LONGEST_LENGTH) break;
        if (!frame.Ok() || length == 0 || length > m_maxIncoming) return std::nullopt;
        const ByteSpan message = frame.ReadBytes(length);
        if (!frame.Ok()) break;
        // Moves on before the handler runs, so a message that makes it return false still counts
        // as used.
        rest = frame.Rest();
        if (!handle(message)) break;
    }
    return bytes.size() - rest.size();
}

} // namespace pimlet
