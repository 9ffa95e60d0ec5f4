// One object's pose at one moment, as it is streamed: about eleven bytes, plus the state of its animator. Positions
// are whole steps of 1/128 m, so a pose that is not finite cannot even be expressed.
#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/net/wire.h"

namespace pimlet {

// Network time in steps of 4 ms.
using PoseStamp = int64_t;
inline constexpr double STAMPS_PER_SECOND = 250;

inline PoseStamp ToStamp(double networkTime) {
    return std::llrint(networkTime * STAMPS_PER_SECOND);
}
inline double FromStamp(PoseStamp stamp) {
    return static_cast<double>(stamp) / STAMPS_PER_SECOND;
}

// A few bytes that travel with a pose, and that only their component understands.
struct PoseExtra {
    static constexpr size_t CAPACITY = 15;

    std::array<uint8_t, CAPACITY> bytes{};
    uint8_t size = 0;

    // Empty when they do not fit.
    static PoseExtra From(ByteSpan bytes);
    ByteSpan View() const { return {bytes.data(), size}; }
    bool operator==(const PoseExtra&) const = default;
};

struct StreamedPose {
    Vec3 position;
    Quat rotation;
    // Flips at every teleport, so that a receiver notices one even when that very pose was lost.
    bool teleportFlag = false;
    PoseExtra extra;

    // As it will arrive: two poses that compare equal after this need not both be sent.
    StreamedPose Quantized() const;
    bool operator==(const StreamedPose&) const = default;
};

struct PoseEntry {
    uint32_t objectId = 0;
    PoseStamp stamp = 0;
    StreamedPose pose;

    // Only the stamp's low byte is written. It must lie within 0.8 s before, or 0.2 s after, the message's own.
    void Write(WireWriter& wire) const;
    static PoseEntry Read(WireReader& wire, PoseStamp messageStamp);
};

WireWriter StartPoseMessage(PoseStamp stamp);
PoseStamp ReadMessageStamp(WireReader& wire);

} // namespace pimlet
