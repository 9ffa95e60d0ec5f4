#include "engine/net/streaming/pose_timeline.h"

namespace pimlet {
namespace {

constexpr double SAFETY_MARGIN = 0.02;
constexpr double LONGEST_WAIT = 1.5;
constexpr double SHORTEST_PAUSE = 0.05;
// Playback closes a gap to where it should be by running faster or slower, within these bounds.
constexpr double CATCH_UP_PER_SECOND = 3;
constexpr double SLOWEST = 0.6, FASTEST = 2;
constexpr size_t MAX_SAMPLES = 64;
// How long the first stretch after a rest took is not known, so it is judged from a brisk pace.
constexpr double ASSUMED_SPEED = 6;
constexpr double SHORTEST_FIRST_STRETCH = 1.0 / 30;

} // namespace

void PoseTimeline::Reset(double time, const StreamedPose& pose) {
    *this = {};
    m_samples.push_back({time, pose});
    m_playhead = time;
}

void PoseTimeline::Add(double time, const StreamedPose& pose, bool resting, double now) {
    if (m_samples.empty()) return Reset(time, pose);
    if (time < m_samples.back().time) return;
    if (time == m_samples.back().time) {
        // The same pose over and over is a pause too short to have been announced.
        m_resting |= resting || now - time > Delay() + SHORTEST_PAUSE;
        return;
    }

    if (!IsPlaying() && (m_resting || time - m_samples.back().time > LONGEST_WAIT)) Wake(time, pose);
    m_waits[m_nextWait++ % m_waits.size()] = static_cast<float>(std::min(now - m_samples.back().time, LONGEST_WAIT));
    m_resting = resting;
    if (m_samples.size() == MAX_SAMPLES) m_samples.erase(m_samples.begin());
    m_samples.push_back({time, pose});
}

void PoseTimeline::Wake(double time, const StreamedPose& pose) {
    Sample& rest = m_samples.back();
    const bool teleported = pose.teleportFlag != rest.pose.teleportFlag;
    const double distance = teleported ? 0 : glm::distance(rest.pose.position, pose.position);
    rest.time = std::max(rest.time, time - std::clamp(distance / ASSUMED_SPEED, SHORTEST_FIRST_STRETCH, 1.0));
    m_playhead = rest.time;
    m_waits = {};
}

double PoseTimeline::Delay() const {
    return std::ranges::max(m_waits) + SAFETY_MARGIN;
}

PoseTimeline::Moment PoseTimeline::Advance(double now, double seconds) {
    const double target = now - Delay();
    const double behind = target - (m_playhead + seconds);
    m_playhead += seconds * std::clamp(1 + behind * CATCH_UP_PER_SECOND, SLOWEST, FASTEST);
    if (behind > LONGEST_WAIT) m_playhead = target;
    m_playhead = std::clamp(m_playhead, m_samples.front().time, m_samples.back().time);

    const auto passed =
        std::ranges::count_if(m_samples, [&](const Sample& sample) { return sample.time <= m_playhead; });
    m_samples.erase(m_samples.begin(), m_samples.begin() + passed - 1);
    const Sample& from = m_samples.front();
    if (!IsPlaying() || m_samples[1].pose.teleportFlag != from.pose.teleportFlag) return {from.pose, from.pose, 0};
    const Sample& to = m_samples[1];
    return {from.pose, to.pose, static_cast<float>((m_playhead - from.time) / (to.time - from.time))};
}

} // namespace pimlet
