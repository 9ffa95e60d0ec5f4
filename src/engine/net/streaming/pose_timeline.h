// Plays received poses back smoothly, at whatever rate they come. It stays just far enough behind the network time
// that the next pose is there when it is needed: a few ticks for a neighbour, a second for someone across town.
#pragma once

#include <array>
#include <vector>

#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

class PoseTimeline {
public:
    // Where playback stands: between two poses, or on one.
    struct Moment {
        const StreamedPose& from;
        const StreamedPose& to;
        float fraction;
    };

    void Reset(double time, const StreamedPose& pose);
    // A pose older than the newest is dropped. `resting` says that no more will come until the object moves again.
    void Add(double time, const StreamedPose& pose, bool resting, double now);

    // False once playback has reached the newest pose.
    bool IsPlaying() const { return m_samples.size() > 1; }
    // The moment stays valid until the next call.
    Moment Advance(double now, double seconds);

private:
    struct Sample {
        double time;
        StreamedPose pose;
    };

    void Wake(double time, const StreamedPose& pose);
    double Delay() const;

    std::vector<Sample> m_samples;
    // For each of the last few poses, how old the one before it was when it arrived.
    std::array<float, 8> m_waits{};
    size_t m_nextWait = 0;
    double m_playhead = 0;
    bool m_resting = true;
};

} // namespace pimlet
