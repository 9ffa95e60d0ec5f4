// The start of every datagram: a type byte, then the fields that the type carries, little-endian. The rest of the
// datagram is its body; there is no length, checksum or version.
#pragma once

#include <optional>

#include "transport/util/bytes.h"

namespace nerivo {

enum class PacketType : uint8_t {
    None = 0,              // An unreliable payload.
    Reliable = 1,          // Sequence, payload.
    Ack = 2,               // Sequence.
    Handshake = 3,         // Four random bytes.
    KeepAlive = 4,         //
    Disconnect = 5,        //
    Segmented = 6,         // Segment info, chunk.
    ReliableSegmented = 7, // Sequence, segment info, chunk.
    NatProbe = 8,          //
    NatChallenge = 9,      // An eight-byte token.
};

struct PacketHeader {
    static constexpr size_t HandshakeNonceSize = 4;
    static constexpr size_t TypeSize = 1;
    static constexpr size_t SequenceSize = 2;
    static constexpr size_t SegmentSize = 4;
    static constexpr size_t MaxHeaderSize = TypeSize + SequenceSize + SegmentSize;

    PacketType Type = PacketType::None;
    uint16_t Sequence = 0;
    uint16_t SegmentId = 0;
    uint8_t SegmentIndex = 0;
    uint8_t SegmentCount = 0;

    static size_t ComputeHeaderSize(PacketType type);

    // Empty when the datagram is too short, and then `failure` says for what. An unknown type is no failure.
    static std::optional<PacketHeader> Read(ByteView datagram, std::string_view* failure = nullptr);

    // Both append to the destination, and return how many bytes they added.
    size_t Write(std::vector<uint8_t>& destination) const;
    size_t BuildPacket(std::vector<uint8_t>& destination, ByteView payload) const;

    bool operator==(const PacketHeader&) const = default;
};

// The longest payload that goes in one datagram. The limit is the same with and without a sequence.
constexpr size_t MaximumUnsegmentedPayload(size_t maximumTransmissionUnit) {
    return maximumTransmissionUnit -
           std::min(maximumTransmissionUnit, PacketHeader::TypeSize + PacketHeader::SequenceSize);
}

} // namespace nerivo
