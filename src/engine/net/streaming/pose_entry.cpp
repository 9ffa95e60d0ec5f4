/*
 * Packs poses into a few bytes and reads them back. An entry is an object id, one byte of its
 * stamp and the pose; the message in front carries the full stamp from which Read restores the
 * rest. WritePose and ReadPose must mirror each other field by field.
 */
#include "engine/net/streaming/pose_entry.h"

#include "engine/net/link/protocol.h"

namespace pimlet {
namespace {

// A step is just under 8 mm, so 1.5 m is sent as 192. The farthest step, 8388608, lies 65536 m
// from the origin on each axis.
constexpr float STEPS_PER_METRE = 128;
constexpr int32_t FARTHEST_STEP = 1 << 23;
constexpr PoseStamp LATEST_AHEAD = 50;
constexpr int STAMP_BITS = 48;

// Sixteen bits lead the pose. Nearly everything stands upright, and then its yaw is all of its rotation.
constexpr int YAW_STEPS = 1 << 10;
// Bits 0 to 9 hold the yaw, bit 10 says that a full rotation follows, bit 11 is the teleport flag,
// and the top four bits give the size of the extra bytes, at most 15.
constexpr int TILTED = 1 << 10;
constexpr int TELEPORT = 1 << 11;
constexpr int EXTRA_SIZE_SHIFT = 12;
constexpr float UPRIGHT_TOLERANCE = 1e-3f;

void WritePose(WireWriter& wire, const StreamedPose& pose) {
    const Quat& rotation = pose.rotation;
    const bool tilted = std::abs(rotation.x) + std::abs(rotation.z) > UPRIGHT_TOLERANCE;
    // The mask wraps negative angles and a full turn into range: -90 degrees is -256 steps,
    // becomes 768, and is read back as 270 degrees.
    const int yaw = tilted ? 0 : RoundToInt(2 * std::atan2(rotation.y, rotation.w) / TAU * YAW_STEPS) & (YAW_STEPS - 1);
    wire(static_cast<uint16_t>(yaw | (tilted ? TILTED : 0) | (pose.teleportFlag ? TELEPORT : 0) |
                               pose.extra.size << EXTRA_SIZE_SHIFT));
    for (int axis = 0; axis < 3; ++axis) {
        // Clamping comes before rounding, so a position far outside still fits the integer and
        // passes the range check in ReadPose.
        wire(RoundToInt(std::clamp<float>(pose.position[axis] * STEPS_PER_METRE, -FARTHEST_STEP, FARTHEST_STEP)));
    }
    if (tilted) wire(rotation);
    wire.WriteBytes(pose.extra.View());
}

StreamedPose ReadPose(WireReader& wire) {
    StreamedPose pose;
    const int lead = wire.Take<uint16_t>();
    for (int axis = 0; axis < 3; ++axis) {
        const auto steps = wire.Take<int32_t>();
        // The reader is marked as failed but reading goes on, so callers must check Ok before they
        // use the pose.
        if (steps < -FARTHEST_STEP || steps > FARTHEST_STEP) wire.Fail();
        pose.position[axis] = static_cast<float>(steps) / STEPS_PER_METRE;
    }
    pose.rotation = lead & TILTED ? wire.Take<Quat>() : FromYaw(360.0f * (lead & (YAW_STEPS - 1)) / YAW_STEPS);
    pose.teleportFlag = lead & TELEPORT;
    pose.extra = PoseExtra::From(wire.ReadBytes(lead >> EXTRA_SIZE_SHIFT));
    return pose;
}

} // namespace

PoseExtra PoseExtra::From(ByteSpan bytes) {
    PoseExtra extra;
    // Too many bytes give an empty extra, not a shortened one.
    if (bytes.size() > CAPACITY) return extra;
    std::ranges::copy(bytes, extra.bytes.begin());
    extra.size = static_cast<uint8_t>(bytes.size());
    return extra;
}

// Running the pose through the real writer and reader gives just what a receiver would see,
// rounding included.
StreamedPose StreamedPose::Quantized() const {
    WireWriter writer;
    WritePose(writer, *this);
    WireReader reader(writer.Bytes());
    return ReadPose(reader);
}

void PoseEntry::Write(WireWriter& wire) const {
    wire(objectId, static_cast<uint8_t>(stamp));
    WritePose(wire, pose);
}

PoseEntry PoseEntry::Read(WireReader& wire, PoseStamp messageStamp) {
    PoseEntry entry;
    entry.objectId = wire.Take<uint32_t>();
    const PoseStamp latest = messageStamp + LATEST_AHEAD;
    // Picks the one stamp with this low byte from the 256 that end at latest. For a message stamp
    // of 1000 latest is 1050; a byte of 222 lies 60 back, which gives 990. An entry may thus be up
    // to 205 older or 50 newer than its message.
    entry.stamp = latest - static_cast<uint8_t>(latest - wire.Take<uint8_t>());
    entry.pose = ReadPose(wire);
    return entry;
}

WireWriter StartPoseMessage(PoseStamp stamp) {
    WireWriter message = StartMessage(MessageKind::Poses);
    // A negative stamp would turn into a huge unsigned number, so it is sent as 0.
    message.WriteVarint(static_cast<uint64_t>(std::max<PoseStamp>(stamp, 0)));
    return message;
}

PoseStamp ReadMessageStamp(WireReader& wire) {
    return static_cast<PoseStamp>(wire.ReadVarint(STAMP_BITS));
}

} // namespace pimlet
