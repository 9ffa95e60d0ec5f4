// What a watcher counts of its nearest walkers' poses: the fresh ones from the server's ticks in a span of time,
// whenever they arrive. Counted by when they arrive, a line that was behind at the start and caught up would add its
// backlog to the span's own ticks, and one that fell behind at the end would lose what it only delayed: a loss that
// no player sees, or a player's loss hidden.
#pragma once

#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

class PoseTally {
public:
    // The span, on the server's clock.
    PoseTally(PoseStamp from, PoseStamp until) : m_from(from), m_until(until) {}

    // Each pose of a message from the server's tick at tickStamp, as it arrives.
    void Take(PoseStamp tickStamp, uint32_t objectId, PoseStamp stamp) {
        const bool isFresh = std::exchange(m_newestStamps[objectId], stamp) != stamp;
        if (isFresh && tickStamp >= m_from && tickStamp < m_until) m_freshlyPosed.push_back(objectId);
    }

    // At the end of each frame, with the walkers that are nearest now.
    void EndFrame(std::span<const uint32_t> nearest) {
        for (const uint32_t objectId : nearest) m_nearPoses += std::ranges::count(m_freshlyPosed, objectId);
        m_nearestCount = std::max(m_nearestCount, nearest.size());
        m_freshlyPosed.clear();
    }

    double NearPoses() const { return static_cast<double>(m_nearPoses); }
    // Summed over the nearest.
    double NearSeconds() const {
        return m_until > m_from ? FromStamp(m_until - m_from) * static_cast<double>(m_nearestCount) : 0;
    }

private:
    PoseStamp m_from, m_until;
    std::unordered_map<uint32_t, PoseStamp> m_newestStamps;
    std::vector<uint32_t> m_freshlyPosed;
    int64_t m_nearPoses = 0;
    size_t m_nearestCount = 0;
};

} // namespace pimlet
