// The datagrams of one message, built once and back to back, and how far sending them has got.
#pragma once

#include "transport/protocol/packet_header.h"

namespace nerivo {

struct OutgoingMessage {
    ByteArray BackingArray;
    ListPool<ByteView>::Handle Segments;
    size_t NextSegment = 0;

    // Segments point into the array, so it gets all of its room at once.
    static OutgoingMessage WithRoomFor(size_t bytes) { return {RentBytes(bytes), ListPool<ByteView>::Rent()}; }

    void Append(const PacketHeader& header, ByteView body) {
        const size_t size = header.BuildPacket(*BackingArray, body);
        Segments->push_back(ByteView(*BackingArray).last(size));
    }

    bool IsWaiting() const { return Segments && NextSegment < Segments->size(); }
    bool IsSegmented() const { return Segments && Segments->size() > 1; }
};

} // namespace nerivo
