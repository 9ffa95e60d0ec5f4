// One object in a spawn message. Its parts are blocks, so that a client can skip an object that it does not know.
#pragma once

#include "engine/base/math.h"
#include "engine/net/objects/net_object.h"

namespace pimlet {

// Bytes with their length in front. When read, they point into the message.
struct WireBlock {
    ByteSpan bytes;

    void Serialize(WireWriter& wire) const { wire.WriteBlock(bytes); }
    void Serialize(WireReader& wire) { bytes = wire.ReadBlock(); }
};

struct SpawnRecord {
    uint32_t id = 0;
    int32_t ownerId = NO_CLIENT;
    NetObject::Origin origin;
    Vec3 position;
    Quat rotation;
    WireBlock values;
    WireBlock streamedPose; // a whole pose message, or nothing
    WireBlock keptCalls;    // whole call messages, each a block

    void Serialize(auto& wire) { wire(id, ownerId, origin, position, rotation, values, streamedPose, keptCalls); }
};

} // namespace pimlet
