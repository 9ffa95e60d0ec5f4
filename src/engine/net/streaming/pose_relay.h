// The server's table of every streamed object's newest pose, and the choice of which of them each client gets in a
// tick. A pose is encoded once, when it changes. A client gets its nearest moving neighbours every tick and the rest
// in turn: all of them within a second, and sooner while its budget lasts. An object that has stopped is announced
// once, reliably, and then costs nothing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

// What the relay remembers about one client.
struct PoseViewer {
    int clientId = NO_CLIENT;
    // The slot of the object that the client sees the world from.
    std::optional<uint32_t> eye;
    std::vector<uint32_t> nearest;
    // The squared distance within which its nearest will probably be found next time.
    float searchReach = 0;
    uint32_t nextInTurn = 0;
};

class PoseRelay {
public:
    static constexpr size_t NEAREST_COUNT = 40;

    using Sender = std::function<void(ByteSpan message)>;

    // Returns the object's slot. Its own poses are not sent back to the client that controls it. An object that is
    // `alwaysNear` goes to every client every tick.
    uint32_t Add(const PoseEntry& entry, int controllerId, bool alwaysNear);
    void Remove(uint32_t slot);
    void Update(uint32_t slot, const StreamedPose& pose, PoseStamp stamp, double now);
    const PoseEntry& Newest(uint32_t slot) const { return m_objects[slot].entry; }

    // Starts a tick, and gives the announcement of whatever has come to rest.
    void BeginTick(double now, uint16_t tickRate, const Sender& sendToAll);
    // Gives the viewer's poses for this tick, in messages of at most maxMessageSize.
    void Fill(PoseViewer& viewer, size_t maxMessageSize, const Sender& send);

private:
    class Packer;

    struct Object {
        PoseEntry entry;
        double changedAt = 0;
        bool used = false;
    };

    // What is read for every client, kept small and together.
    struct Slot {
        std::array<uint8_t, 40> encoded;
        uint8_t size = 0; // zero unless the object is moving
        int controllerId = NO_CLIENT;
        uint64_t lastFill = 0;
    };

    void FindNearest(PoseViewer& viewer);
    void GatherAround(uint32_t eye, float reachSq);

    std::vector<Object> m_objects;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_alwaysNear;
    std::vector<std::pair<float, uint32_t>> m_byDistance;
    WireWriter m_header;
    WireWriter m_scratch;
    // The message being packed for a viewer.
    std::vector<uint8_t> m_message;
    size_t m_movingCount = 0;
    uint64_t m_fillCount = 0;
    uint32_t m_tick = 0;
    uint16_t m_tickRate = 1;
};

} // namespace pimlet
