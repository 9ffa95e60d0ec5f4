// Turns one connection's messages into datagrams and back. The reliable channel is a single stream that is cut
// wherever a datagram is full, so small messages share datagrams and large ones are split by the same rule.
// Unreliable messages are packed whole.
#pragma once

#include <functional>

#include "engine/net/wire.h"

namespace pimlet {

class Transport;

class MessageLink {
public:
    // Enough for the largest thing that a server sends, a full leaderboard, twice over.
    static constexpr size_t MAX_QUEUED_BYTES = 6 * 1024 * 1024;
    // What a message's length takes up, at most, in one datagram.
    static constexpr size_t FRAME_SIZE = 3;

    // Returns false to hear no more.
    using Handler = std::function<bool(ByteSpan message)>;

    // `side` is this end. A message longer than maxIncoming is refused as soon as its length is known.
    MessageLink(Transport& transport, NetSide side, int connectionId, size_t maxIncoming);

    // An unreliable message that does not fit a datagram goes reliably.
    void Queue(Channel channel, ByteSpan message);
    // Hands the transport as much as it can take now, or with `everything` all of it.
    void Flush(bool everything = false);

    bool IsFlushed() const { return m_reliable.Size() == 0; }
    // The peer has stopped reading, and messages have been dropped.
    bool HasOverflowed() const { return m_overflowed; }

    // Passes on each message that the datagram completes. False when the peer has broken the framing.
    bool Receive(ByteSpan datagram, Channel channel, const Handler& handle);

private:
    void FlushReliable(bool everything);
    void FlushUnreliable();
    void Send(Channel channel, ByteSpan datagram);
    // How many bytes made up whole messages; empty for a length that cannot be right.
    std::optional<size_t> Unpack(ByteSpan bytes, const Handler& handle) const;

    Transport& m_transport;
    NetSide m_side;
    int m_connectionId;
    size_t m_maxIncoming;
    size_t m_unreliableMtu;
    WireWriter m_reliable;
    size_t m_reliableSent = 0;
    WireWriter m_unreliable;
    std::vector<uint8_t> m_unfinished;
    bool m_overflowed = false;
};

} // namespace pimlet
