// What a watcher counts of its nearest walkers' poses: the fresh ones from the server's ticks in a span of time that
// arrive in time to be played. Counted by when they arrive, a line that was behind at the start and caught up would
// add its backlog to the span's own ticks, and one that fell behind at the end would lose what it only delayed. Counted
// however late they arrive, a line that falls far behind would lose nothing, though a player sees none of it: the
// game's playback waits at most LATEST for a pose and then leaves it behind.
#pragma once

#include <algorithm>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

class PoseTally {
public:
    // How long after its tick a pose may arrive and still be played.
    static constexpr double LATEST = 1.5;

    // The span on this client's clock, and the server's clock less this one's as the server told it on joining.
    PoseTally(double from, double until, double networkTimeOffset)
        : m_from(from), m_until(until), m_networkTimeOffset(networkTimeOffset) {}

    // Each pose of a message from the server's tick at tickStamp, as it arrives at `now` on this client's clock.
    void Take(PoseStamp tickStamp, uint32_t objectId, PoseStamp stamp, double now) {
        // The told offset is late by however long the welcome took; no message arrives before its tick was sent.
        m_networkTimeOffset = std::max(m_networkTimeOffset, FromStamp(tickStamp) - now);
        // As the game, which plays no pose older than one it has.
        const auto [newest, isFirst] = m_newestStamps.try_emplace(objectId, stamp);
        if (!isFirst && stamp <= newest->second) return;
        newest->second = stamp;
        m_freshlyPosed.push_back({objectId, {tickStamp, now}});
    }

    // At the end of each frame, with the walkers that are nearest now.
    void EndFrame(std::span<const uint32_t> nearest) {
        for (const auto& [objectId, arrival] : m_freshlyPosed) {
            if (std::ranges::find(nearest, objectId) != nearest.end()) m_nearArrivals.push_back(arrival);
        }
        m_nearestCount = std::max(m_nearestCount, nearest.size());
        m_freshlyPosed.clear();
    }

    double NearPoses() const {
        const PoseStamp from = ToStamp(m_from + m_networkTimeOffset), until = ToStamp(m_until + m_networkTimeOffset);
        return static_cast<double>(std::ranges::count_if(m_nearArrivals, [&](const Arrival& arrival) {
            return arrival.tickStamp >= from && arrival.tickStamp < until &&
                   arrival.time + m_networkTimeOffset - FromStamp(arrival.tickStamp) <= LATEST;
        }));
    }
    // Summed over the nearest.
    double NearSeconds() const { return std::max(0.0, m_until - m_from) * static_cast<double>(m_nearestCount); }

private:
    struct Arrival {
        PoseStamp tickStamp;
        double time;
    };

    double m_from, m_until;
    double m_networkTimeOffset;
    std::unordered_map<uint32_t, PoseStamp> m_newestStamps;
    std::vector<std::pair<uint32_t, Arrival>> m_freshlyPosed;
    std::vector<Arrival> m_nearArrivals;
    size_t m_nearestCount = 0;
};

} // namespace pimlet
