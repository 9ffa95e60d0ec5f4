/*
 * Keeps the newest pose of each streamed object in parallel tables indexed by slot, and packs for
 * each viewer the moving ones it should get in a tick. Update encodes a changed pose into its
 * slot, and BeginTick then sets the header, tick rate and moving count that choosing reads, so it
 * must come first. Fill, or Choose followed by SendChosen, runs ChooseFor, which offers slots to a
 * Packer. Calls that change the tables first run Settle, since pool threads may still be reading
 * them.
 */
#include "engine/net/streaming/pose_relay.h"

#include <cstring>
#include <utility>

#include "engine/base/worker_pool.h"

namespace pimlet {
namespace {

constexpr double BYTES_PER_SECOND = 30'000;
constexpr uint32_t NEAREST_REFRESH_TICKS = 15;
constexpr size_t MAX_SLOTS_FOR_SPARE_BUDGET = 256;
// Viewers are handed to the threads a few at a time, so that they seldom meet over the next.
constexpr size_t VIEWERS_PER_ITEM = 8;
// What a viewer's messages of a tick usually take, and more.
constexpr size_t USUAL_PACKED_BYTES = 4096, USUAL_MESSAGES = 8;
// A stamp is kept this close to the server's time, and an object rests this soon, so that one byte can carry it.
constexpr double OLDEST_STAMP = 0.3, NEWEST_STAMP = 0.1;
// A stamp may be 0.3 s old when its pose changes, and the slot is sent for less than 0.45 s after
// that, so in a message it is at most 0.75 s old, within the 0.8 s that one byte allows.
constexpr double REST_AFTER = 0.45;

} // namespace

// Gathers one viewer's entries into messages, each slot at most once. The entries were encoded when their objects
// moved, so packing is copying bytes, into room that the viewer's messages of every tick reuse.
// It is inlined whole, so that its counters stay in registers: packing otherwise takes half as long again.
class PoseRelay::Packer {
public:
    Packer(const PoseRelay& relay, int clientId, size_t maxMessageSize, Workspace& workspace, Packed& packed)
        : m_slots(relay.m_slots.data()),
          m_header(relay.m_header.Bytes()),
          m_clientId(clientId),
          m_maxMessageSize(maxMessageSize),
          // A message always has room for the header and one entry, however small the limit, and an entry is copied
          // whole with whatever follows it in its slot, which the next entry then overwrites.
          m_room(std::max(maxMessageSize, m_header.size() + ENTRY_ROOM) + ENTRY_ROOM),
          m_packed(packed) {
        // A new fill number forgets all earlier offers without touching the marks. When the
        // counter wraps to 0, old marks could match again, so they are wiped and counting restarts
        // at 1, as 0 means never offered.
        if (++workspace.fill == 0) {
            std::ranges::fill(workspace.offeredIn, 0);
            workspace.fill = 1;
        }
        m_offeredIn = workspace.offeredIn.data();
        m_fill = workspace.fill;
        m_bytes = m_packed.bytes.data();
    }

    [[gnu::always_inline]] void Offer(uint32_t index) {
        const Slot& slot = m_slots[index];
        if (slot.size == 0 || slot.controllerId == m_clientId || m_offeredIn[index] == m_fill) return;
        m_offeredIn[index] = m_fill;
        if (m_used + slot.size > m_maxMessageSize) Finish();
        if (m_used == 0) Begin();
        std::memcpy(m_bytes + m_start + m_used, slot.encoded.data(), ENTRY_ROOM);
        m_used += slot.size;
        m_total += slot.size;
    }

    [[gnu::always_inline]] void Finish() {
        if (m_used == 0) return;
        m_start += m_used;
        m_packed.ends.push_back(static_cast<uint32_t>(m_start));
        m_used = 0;
    }

    size_t Total() const { return m_total; }

private:
    static constexpr size_t ENTRY_ROOM = std::tuple_size_v<decltype(Slot::encoded)>;

    [[gnu::always_inline]] void Begin() {
        std::vector<uint8_t>& bytes = m_packed.bytes;
        // Room for a whole message is made here, so that Offer need not check for it. Growing may
        // move the bytes, hence the new pointer.
        if (bytes.size() < m_start + m_room) {
            bytes.resize(std::max(m_start + m_room, 2 * bytes.size()));
            m_bytes = bytes.data();
        }
        std::memcpy(m_bytes + m_start, m_header.data(), m_header.size());
        m_used = m_header.size();
    }

    const Slot* m_slots;
    ByteSpan m_header;
    int m_clientId;
    size_t m_maxMessageSize;
    size_t m_room;
    Packed& m_packed;
    uint32_t* m_offeredIn;
    uint32_t m_fill;
    uint8_t* m_bytes;
    // Where the message being packed starts, and how far it has come.
    size_t m_start = 0;
    size_t m_used = 0;
    size_t m_total = 0;
};

// Reuses a freed slot, or else extends all three tables together so that one index serves them.
// The slot's size is still zero, so nothing is streamed until Update brings a pose that differs
// from the entry's.
uint32_t PoseRelay::Add(const PoseEntry& entry, int controllerId, bool alwaysNear) {
    Settle();
    if (m_freeSlots.empty()) {
        m_freeSlots.push_back(static_cast<uint32_t>(m_slots.size()));
        m_slots.emplace_back();
        m_objects.emplace_back();
        m_places.emplace_back();
    }
    const uint32_t slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_objects[slot] = {.entry = entry};
    m_places[slot] = {.position = entry.pose.position, .used = true};
    m_slots[slot].controllerId = controllerId;
    if (alwaysNear) m_alwaysNear.push_back(slot);
    return slot;
}

// Call it once per Add, or the slot would be handed out twice. Viewers may still list the slot
// among their nearest until their next search, but its size of zero makes Offer pass over it.
void PoseRelay::Remove(uint32_t slot) {
    Settle();
    m_places[slot].used = false;
    m_slots[slot].size = 0;
    std::erase(m_alwaysNear, slot);
    m_freeSlots.push_back(slot);
}

void PoseRelay::Update(uint32_t slot, const StreamedPose& pose, PoseStamp stamp, double now) {
    Settle();
    Object& object = m_objects[slot];
    // An unchanged pose leaves changedAt alone, which is how an object comes to rest.
    if (pose == object.entry.pose) return;
    stamp = std::clamp(stamp, ToStamp(now - OLDEST_STAMP), ToStamp(now + NEWEST_STAMP));
    // A change gets a later stamp than the one before it, unless the cap just under 0.2 s ahead
    // forbids that. At 10 s an incoming stamp is first held to 2425 through 2525; if it and the
    // last one are both 2500 it becomes 2501, and nothing passes 2549.
    object.entry.stamp = std::min(std::max(stamp, object.entry.stamp + 1), ToStamp(now + 2 * NEWEST_STAMP) - 1);
    object.entry.pose = pose;
    object.changedAt = now;
    m_places[slot].position = pose.position;

    m_scratch.Clear();
    object.entry.Write(m_scratch);
    std::ranges::copy(m_scratch.Bytes(), m_slots[slot].encoded.begin());
    m_slots[slot].size = static_cast<uint8_t>(m_scratch.Size());
}

void PoseRelay::BeginTick(double now, uint16_t tickRate, const Sender& sendToAll) {
    Settle();
    ++m_tick;
    m_tickRate = tickRate;
    m_header = StartPoseMessage(ToStamp(now));
    m_movingCount = 0;
    for (size_t index = 0; index < m_slots.size(); ++index) {
        if (m_slots[index].size == 0) continue;
        const Object& object = m_objects[index];
        if (now - object.changedAt < REST_AFTER) {
            ++m_movingCount;
            continue;
        }
        // With its size cleared, the object is not announced again until it has moved. The message
        // bears the entry's own stamp, so the low byte fits it however long ago the pose changed.
        m_slots[index].size = 0;
        WireWriter rest = StartPoseMessage(object.entry.stamp);
        object.entry.Write(rest);
        sendToAll(rest.Bytes());
    }
}

void PoseRelay::Fill(PoseViewer& viewer, size_t maxMessageSize, const Sender& send) {
    Settle();
    FitWorkspaces(1);
    ChooseFor(viewer, maxMessageSize, m_workspaces[0], m_packed);
    Send(m_packed, send);
}

void PoseRelay::Choose(std::span<PoseViewer* const> viewers, size_t maxMessageSize, WorkerPool& pool) {
    Settle();
    FitWorkspaces(pool.Threads() + 1);
    m_chosen.assign(viewers.begin(), viewers.end());
    if (m_chosenPacked.size() < m_chosen.size()) m_chosenPacked.resize(m_chosen.size());
    m_chosenTick = m_tick;
    ++m_round;
    for (size_t at = 0; at < m_chosen.size(); ++at) {
        m_chosen[at]->chosenAt = at;
        m_chosen[at]->chosenIn = m_round;
        // Room for what a viewer usually gets, made here: memory that the threads allocated would stay theirs.
        m_chosen[at]->nearest.reserve(NEAREST_COUNT);
        Packed& packed = m_chosenPacked[at];
        if (packed.bytes.size() < USUAL_PACKED_BYTES) packed.bytes.resize(USUAL_PACKED_BYTES);
        packed.ends.reserve(USUAL_MESSAGES);
    }

    m_pool = &pool;
    const size_t items = (m_chosen.size() + VIEWERS_PER_ITEM - 1) / VIEWERS_PER_ITEM;
    pool.Start(items, [this, maxMessageSize](size_t item, size_t worker) {
        const size_t end = std::min(m_chosen.size(), (item + 1) * VIEWERS_PER_ITEM);
        for (size_t at = item * VIEWERS_PER_ITEM; at < end; ++at) {
            ChooseFor(*m_chosen[at], maxMessageSize, m_workspaces[worker], m_chosenPacked[at]);
        }
    });
}

bool PoseRelay::SendChosen(PoseViewer& viewer, const Sender& send) {
    const size_t at = viewer.chosenAt;
    // The round and the tick rule out messages left from an earlier Choose, and the pointer rules
    // out a copy of a viewer, which would carry the same numbers.
    const bool chosen = m_round != 0 && viewer.chosenIn == m_round && m_chosenTick == m_tick && at < m_chosen.size() &&
                        m_chosen[at] == &viewer;
    if (!chosen) return false;
    viewer.chosenIn = 0;
    // Only the viewer's own item is awaited: position 19 needs item 2, while other items may still
    // be in work.
    if (m_pool) m_pool->WaitFor(at / VIEWERS_PER_ITEM);
    Send(m_chosenPacked[at], send);
    return true;
}

void PoseRelay::Settle() {
    if (m_pool) std::exchange(m_pool, nullptr)->WaitAll();
}

void PoseRelay::FitWorkspaces(size_t count) {
    if (m_workspaces.size() < count) m_workspaces.resize(count);
    // New marks are 0, which no fill uses. The reserve covers one candidate per slot, the most
    // that GatherAround can add, so gathering does not allocate.
    for (size_t worker = 0; worker < count; ++worker) {
        m_workspaces[worker].offeredIn.resize(m_slots.size());
        m_workspaces[worker].byDistance.reserve(m_slots.size());
    }
}

void PoseRelay::Send(const Packed& packed, const Sender& send) {
    size_t start = 0;
    for (const uint32_t end : packed.ends) {
        send({packed.bytes.data() + start, end - start});
        start = end;
    }
}

void PoseRelay::ChooseFor(PoseViewer& viewer, size_t maxMessageSize, Workspace& workspace, Packed& packed) const {
    packed.ends.clear();
    // The client's id staggers the searches over the ticks: client 3 searches in ticks 12, 27 and
    // so on. An empty list does not wait for its turn.
    const bool due = (m_tick + static_cast<uint32_t>(viewer.clientId)) % NEAREST_REFRESH_TICKS == 0;
    if (viewer.eye && (due || viewer.nearest.empty())) FindNearest(viewer, workspace);
    if (m_movingCount == 0) return;

    Packer packer(*this, viewer.clientId, maxMessageSize, workspace, packed);
    for (const uint32_t slot : m_alwaysNear) packer.Offer(slot);
    for (const uint32_t slot : viewer.nearest) packer.Offer(slot);

    const size_t slots = m_slots.size();
    // With 500 slots at 20 ticks a second, 25 are visited whatever the budget, which completes the
    // round in a second. Up to 256 are visited while the entries packed so far, near ones
    // included, stay under 30000 / 20 = 1500 bytes.
    const size_t owed = (slots + m_tickRate - 1) / m_tickRate;
    const size_t most = std::max(owed, std::min(slots, MAX_SLOTS_FOR_SPARE_BUDGET));
    const auto budget = static_cast<size_t>(BYTES_PER_SECOND / m_tickRate);
    uint32_t inTurn = viewer.nextInTurn;
    for (size_t visited = 0; visited < most && (visited < owed || packer.Total() < budget); ++visited) {
        if (++inTurn >= slots) inTurn = 0;
        packer.Offer(inTurn);
    }
    viewer.nextInTurn = inTurn;
    packer.Finish();
}

void PoseRelay::GatherAround(uint32_t eye, float reachSq, Workspace& workspace) const {
    const Vec3 center = m_places[eye].position;
    std::vector<std::pair<float, uint32_t>>& byDistance = workspace.byDistance;
    byDistance.clear();
    for (uint32_t slot = 0; slot < m_places.size(); ++slot) {
        const Place& place = m_places[slot];
        const float distance = DistanceSq(center, place.position);
        if (distance <= reachSq && place.used && slot != eye) byDistance.emplace_back(distance, slot);
    }
}

void PoseRelay::FindNearest(PoseViewer& viewer, Workspace& workspace) const {
    // Ranking everybody is most of the cost, so those within the last search's reach are tried first.
    std::vector<std::pair<float, uint32_t>>& byDistance = workspace.byDistance;
    GatherAround(*viewer.eye, viewer.searchReach, workspace);
    // If at least NEAREST_COUNT lie within reach, the nearest must be among them, so the short
    // list gives the same answer as a full scan. With fewer, as when the reach is still 0,
    // everybody is considered.
    if (byDistance.size() < NEAREST_COUNT) GatherAround(*viewer.eye, std::numeric_limits<float>::max(), workspace);

    const auto last = byDistance.begin() + static_cast<ptrdiff_t>(std::min(NEAREST_COUNT, byDistance.size()));
    // This only parts the nearest from the rest and sorts neither side. Equal distances are
    // decided by slot number, so the choice is the same on any thread.
    std::nth_element(byDistance.begin(), last, byDistance.end());
    viewer.nearest.clear();
    viewer.searchReach = 0;
    for (const auto& [distance, slot] : std::span(byDistance.begin(), last)) {
        viewer.nearest.push_back(slot);
        // Distances are squared, so doubling widens the reach about 1.41 times: a farthest
        // neighbour at 10 m gives 200, or some 14 m.
        viewer.searchReach = std::max(viewer.searchReach, 2 * distance);
    }
}

} // namespace pimlet
