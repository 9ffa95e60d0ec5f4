#include "engine/net/streaming/pose_relay.h"

#include <cstring>

namespace pimlet {
namespace {

constexpr double BYTES_PER_SECOND = 30'000;
constexpr uint32_t NEAREST_REFRESH_TICKS = 15;
constexpr size_t MAX_SLOTS_FOR_SPARE_BUDGET = 256;
// A stamp is kept this close to the server's time, and an object rests this soon, so that one byte can carry it.
constexpr double OLDEST_STAMP = 0.3, NEWEST_STAMP = 0.1;
constexpr double REST_AFTER = 0.45;

} // namespace

// Gathers one viewer's entries into messages, each slot at most once. The entries were encoded when their objects
// moved, so packing is copying bytes into one buffer that every viewer reuses.
class PoseRelay::Packer {
public:
    Packer(PoseRelay& relay, int clientId, size_t maxMessageSize, const Sender& send)
        : m_relay(relay), m_clientId(clientId), m_maxMessageSize(maxMessageSize), m_send(send) {
        ++m_relay.m_fillCount;
        // A message always has room for the header and one entry, however small the limit, and an entry is copied
        // whole with whatever follows it in its slot, which the next entry then overwrites.
        const size_t room = std::max(maxMessageSize, m_relay.m_header.Size() + ENTRY_ROOM) + ENTRY_ROOM;
        if (m_relay.m_message.size() < room) m_relay.m_message.resize(room);
    }

    void Offer(uint32_t index) {
        Slot& slot = m_relay.m_slots[index];
        if (slot.size == 0 || slot.controllerId == m_clientId || slot.lastFill == m_relay.m_fillCount) return;
        slot.lastFill = m_relay.m_fillCount;
        if (m_used + slot.size > m_maxMessageSize) Finish();
        if (m_used == 0) {
            const ByteSpan header = m_relay.m_header.Bytes();
            std::memcpy(m_relay.m_message.data(), header.data(), header.size());
            m_used = header.size();
        }
        std::memcpy(m_relay.m_message.data() + m_used, slot.encoded.data(), ENTRY_ROOM);
        m_used += slot.size;
        m_total += slot.size;
    }

    void Finish() {
        if (m_used > 0) m_send({m_relay.m_message.data(), m_used});
        m_used = 0;
    }

    size_t Total() const { return m_total; }

private:
    static constexpr size_t ENTRY_ROOM = std::tuple_size_v<decltype(Slot::encoded)>;

    PoseRelay& m_relay;
    int m_clientId;
    size_t m_maxMessageSize;
    const Sender& m_send;
    size_t m_used = 0;
    size_t m_total = 0;
};

uint32_t PoseRelay::Add(const PoseEntry& entry, int controllerId, bool alwaysNear) {
    if (m_freeSlots.empty()) {
        m_freeSlots.push_back(static_cast<uint32_t>(m_slots.size()));
        m_slots.emplace_back();
        m_objects.emplace_back();
    }
    const uint32_t slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_objects[slot] = {.entry = entry, .used = true};
    m_slots[slot].controllerId = controllerId;
    if (alwaysNear) m_alwaysNear.push_back(slot);
    return slot;
}

void PoseRelay::Remove(uint32_t slot) {
    m_objects[slot].used = false;
    m_slots[slot].size = 0;
    std::erase(m_alwaysNear, slot);
    m_freeSlots.push_back(slot);
}

void PoseRelay::Update(uint32_t slot, const StreamedPose& pose, PoseStamp stamp, double now) {
    Object& object = m_objects[slot];
    if (pose == object.entry.pose) return;
    stamp = std::clamp(stamp, ToStamp(now - OLDEST_STAMP), ToStamp(now + NEWEST_STAMP));
    object.entry.stamp = std::min(std::max(stamp, object.entry.stamp + 1), ToStamp(now + 2 * NEWEST_STAMP) - 1);
    object.entry.pose = pose;
    object.changedAt = now;

    m_scratch.Clear();
    object.entry.Write(m_scratch);
    std::ranges::copy(m_scratch.Bytes(), m_slots[slot].encoded.begin());
    m_slots[slot].size = static_cast<uint8_t>(m_scratch.Size());
}

void PoseRelay::BeginTick(double now, uint16_t tickRate, const Sender& sendToAll) {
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
        m_slots[index].size = 0;
        WireWriter rest = StartPoseMessage(object.entry.stamp);
        object.entry.Write(rest);
        sendToAll(rest.Bytes());
    }
}

void PoseRelay::Fill(PoseViewer& viewer, size_t maxMessageSize, const Sender& send) {
    const bool due = (m_tick + static_cast<uint32_t>(viewer.clientId)) % NEAREST_REFRESH_TICKS == 0;
    if (viewer.eye && (due || viewer.nearest.empty())) FindNearest(viewer);
    if (m_movingCount == 0) return;

    Packer packer(*this, viewer.clientId, maxMessageSize, send);
    for (const uint32_t slot : m_alwaysNear) packer.Offer(slot);
    for (const uint32_t slot : viewer.nearest) packer.Offer(slot);

    const size_t owed = (m_slots.size() + m_tickRate - 1) / m_tickRate;
    const size_t most = std::max(owed, std::min(m_slots.size(), MAX_SLOTS_FOR_SPARE_BUDGET));
    const auto budget = static_cast<size_t>(BYTES_PER_SECOND / m_tickRate);
    for (size_t visited = 0; visited < most && (visited < owed || packer.Total() < budget); ++visited) {
        if (++viewer.nextInTurn >= m_slots.size()) viewer.nextInTurn = 0;
        packer.Offer(viewer.nextInTurn);
    }
    packer.Finish();
}

void PoseRelay::GatherAround(uint32_t eye, float reachSq) {
    const Vec3 center = m_objects[eye].entry.pose.position;
    m_byDistance.clear();
    for (uint32_t slot = 0; slot < m_objects.size(); ++slot) {
        const float distance = DistanceSq(center, m_objects[slot].entry.pose.position);
        if (distance <= reachSq && m_objects[slot].used && slot != eye) m_byDistance.emplace_back(distance, slot);
    }
}

void PoseRelay::FindNearest(PoseViewer& viewer) {
    // Ranking everybody is most of the cost, so those within the last search's reach are tried first.
    GatherAround(*viewer.eye, viewer.searchReach);
    if (m_byDistance.size() < NEAREST_COUNT) GatherAround(*viewer.eye, std::numeric_limits<float>::max());

    const auto last = m_byDistance.begin() + static_cast<ptrdiff_t>(std::min(NEAREST_COUNT, m_byDistance.size()));
    std::nth_element(m_byDistance.begin(), last, m_byDistance.end());
    viewer.nearest.clear();
    viewer.searchReach = 0;
    for (const auto& [distance, slot] : std::span(m_byDistance.begin(), last)) {
        viewer.nearest.push_back(slot);
        viewer.searchReach = std::max(viewer.searchReach, 2 * distance);
    }
}

} // namespace pimlet
