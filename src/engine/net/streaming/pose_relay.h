// The server's table of every streamed object's newest pose, and the choice of which of them each client gets in a
// tick. A pose is encoded once, when it changes. A client gets its nearest moving neighbours every tick and the rest
// in turn: all of them within a second, and sooner while its budget lasts. An object that has stopped is announced
// once, reliably, and then costs nothing.
//
// Choosing for one viewer reads the table and writes only that viewer and scratch of its own, so a crowd's viewers can
// be chosen for on several threads at once while the table stands still; what each gets is the same either way.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

class WorkerPool;

// What the relay remembers about one client. It has cache lines of its own, as it may be written on another thread
// than what lies beside it.
struct alignas(64) PoseViewer {
    int clientId = NO_CLIENT;
    // The slot of the object that the client sees the world from.
    std::optional<uint32_t> eye;
    std::vector<uint32_t> nearest;
    // The squared distance within which its nearest will probably be found next time.
    float searchReach = 0;
    uint32_t nextInTurn = 0;
    // Where its messages wait, when they were chosen ahead with a crowd's.
    size_t chosenAt = 0;
    uint64_t chosenIn = 0;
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

    // Chooses and packs this tick's poses for all of these different viewers at once, spread over the pool's threads
    // and the caller's, and returns at once. Each viewer's messages are then handed over by SendChosen, as Fill would
    // have given them. Until then the viewers must stay, and nothing else may change them; the relay's other calls
    // first wait for the choosing to end.
    void Choose(std::span<PoseViewer* const> viewers, size_t maxMessageSize, WorkerPool& pool);
    // Gives the viewer's chosen messages once they are ready, or returns false if it was not among this tick's chosen.
    bool SendChosen(PoseViewer& viewer, const Sender& send);
    // Waits for the choosing begun by Choose to end. Call it before the relay is moved or destroyed.
    void Settle();

private:
    class Packer;

    struct Object {
        PoseEntry entry;
        double changedAt = 0;
    };

    // What is read for every client, kept small and together.
    struct Slot {
        std::array<uint8_t, 40> encoded;
        uint8_t size = 0; // zero unless the object is moving
        int controllerId = NO_CLIENT;
    };

    // Where each object is, for finding a viewer's nearest, packed tighter than the objects themselves.
    struct Place {
        Vec3 position;
        bool used = false;
    };

    // One thread's scratch for choosing, on cache lines of its own, as it changes all the time.
    struct alignas(64) Workspace {
        // For each slot, the last fill that offered it, so that a viewer gets it at most once in a tick.
        std::vector<uint32_t> offeredIn;
        uint32_t fill = 0;
        std::vector<std::pair<float, uint32_t>> byDistance;
    };

    // One viewer's messages of a tick, back to back. The bytes run on past the last message, so that a slot can be
    // copied whole.
    struct alignas(64) Packed {
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> ends;
    };

    // Reads the table and writes only the viewer, the workspace and the packed messages.
    void ChooseFor(PoseViewer& viewer, size_t maxMessageSize, Workspace& workspace, Packed& packed) const;
    void FindNearest(PoseViewer& viewer, Workspace& workspace) const;
    void GatherAround(uint32_t eye, float reachSq, Workspace& workspace) const;
    void FitWorkspaces(size_t count);
    static void Send(const Packed& packed, const Sender& send);

    std::vector<Object> m_objects;
    std::vector<Slot> m_slots;
    std::vector<Place> m_places;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_alwaysNear;
    WireWriter m_header;
    WireWriter m_scratch;
    size_t m_movingCount = 0;
    uint32_t m_tick = 0;
    uint16_t m_tickRate = 1;

    // The first is the calling thread's, and Fill's.
    std::vector<Workspace> m_workspaces;
    Packed m_packed;
    // What Choose has begun: the viewers, their messages in the same order, and the pool while it works on them.
    std::vector<PoseViewer*> m_chosen;
    std::vector<Packed> m_chosenPacked;
    WorkerPool* m_pool = nullptr;
    uint64_t m_round = 0;
    uint32_t m_chosenTick = 0;
};

} // namespace pimlet
