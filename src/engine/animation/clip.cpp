/*
 * Samples curves into poses, and finds the events that a stretch of time passes. A clip's time is
 * first folded into a place from 0 to 1. Each track then turns that place into a time on its own
 * curve, and the values gather in the pose of the track's part. Slopes are worked out once, when a
 * curve is built, so sampling just finds two keys and joins them.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pimlet {
namespace {

Vec3 SlopeBetween(const AnimationCurve::Key& from, const AnimationCurve::Key& to) {
    // The floor keeps two keys at the same time from dividing by zero.
    return (to.value - from.value) / std::max(to.time - from.time, 1e-6f);
}

// Level at a peak, and otherwise the harmonic mean, which cannot overshoot.
Vec3 SlopeThrough(Vec3 in, Vec3 out) {
    Vec3 slope(0);
    for (int i = 0; i < 3; ++i) {
        // Slopes of 1 and 3 give 2 * 3 / 4 = 1.5. The test also keeps the sum from being 0.
        if (in[i] * out[i] > 0) slope[i] = 2 * in[i] * out[i] / (in[i] + out[i]);
    }
    return slope;
}

float PlaceInClip(const AnimationClip& clip, double time) {
    // Without a loop, the clip holds its end. With loopFrom 0.25 a lap is 0.75 long, so time 2
    // lands at 0.25 + fmod(1, 0.75) = 0.5.
    if (!clip.loops || time < 1) return static_cast<float>(std::clamp(time, 0.0, 1.0));
    return clip.loopFrom + static_cast<float>(std::fmod(time - 1, 1.0 - clip.loopFrom));
}

Vec3 SampleTrack(const AnimationTrack& track, float place) {
    const float time = place * track.cycles + track.phase;
    // Floor also wraps times below 0, which a lag can cause: -0.25 becomes 0.75. A track that is
    // not cyclic holds its end keys instead.
    return track.curve.Sample(track.cyclic ? time - std::floor(time) : time);
}

} // namespace

PartPose Blend(const PartPose& from, const PartPose& to, float share) {
    // A quaternion and its negative are the same rotation. Flipping one when they point apart
    // makes the blend take the short way round.
    const Quat nearest = glm::dot(from.rotation, to.rotation) < 0 ? -to.rotation : to.rotation;
    return {glm::mix(from.offset, to.offset, share), glm::normalize(from.rotation * (1 - share) + nearest * share),
            glm::mix(from.scale, to.scale, share)};
}

AnimationCurve::AnimationCurve(std::vector<Key> keys, bool cyclic) : m_keys(std::move(keys)) {
    std::ranges::stable_sort(m_keys, {}, &Key::time);
    // Copies a lap earlier and later let the curve run across the seam. Keys at 0.25 and 0.75 gain
    // -0.75, -0.25, 1.25 and 1.75, so time 0 lies between two keys. Keys that already span 0 to 1
    // need none.
    if (cyclic && m_keys.back().time - m_keys.front().time < 1) {
        const std::vector<Key> lap = m_keys;
        for (const Key& key : lap) m_keys.push_back({key.time - 1, key.value});
        for (const Key& key : lap) m_keys.push_back({key.time + 1, key.value});
        std::ranges::stable_sort(m_keys, {}, &Key::time);
    } else if (cyclic && m_keys.size() == 2) {
        // Keys at both ends and nowhere else are a steady spin.
        m_keys[0].slope = m_keys[1].slope = SlopeBetween(m_keys[0], m_keys[1]);
    }
    // The outermost keys have one neighbour, and keep the slope they have.
    for (size_t i = 1; i + 1 < m_keys.size(); ++i) {
        m_keys[i].slope = SlopeThrough(SlopeBetween(m_keys[i - 1], m_keys[i]), SlopeBetween(m_keys[i], m_keys[i + 1]));
    }
}

Vec3 AnimationCurve::Sample(float time) const {
    const auto to = std::ranges::upper_bound(m_keys, time, {}, &Key::time);
    if (to == m_keys.begin()) return to->value;
    const auto from = to - 1;
    if (to == m_keys.end()) return from->value;
    // Above 0, because the search puts the time at or after one key and before the other.
    const float span = to->time - from->time;
    const float t = (time - from->time) / span, u = 1 - t;
    return glm::mix(from->value, to->value, t * t * (3 - 2 * t)) + (from->slope * u - to->slope * t) * (span * t * u);
}

// The pose needs a place for every part that the tracks name. Offsets and turns of several tracks
// add up, while scales multiply.
void AnimationClip::Sample(double time, std::span<PartPose> pose) const {
    const float place = PlaceInClip(*this, time);
    std::ranges::fill(pose, PartPose());
    Vec3 turn(0);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        PartPose& part = pose[track.part];
        const Vec3 value = SampleTrack(track, place);
        switch (track.channel) {
            case AnimationTrack::Channel::Offset: part.offset += value; break;
            case AnimationTrack::Channel::Turn: turn += value; break;
            case AnimationTrack::Channel::Scale: part.scale *= value; break;
        }
        // Turns are summed as angles and made into a rotation once per part, which relies on the
        // tracks being sorted by part.
        const bool isLastOfPart = i + 1 == tracks.size() || tracks[i + 1].part != track.part;
        if (isLastOfPart && turn != Vec3(0)) part.rotation = FromEuler(std::exchange(turn, Vec3(0)));
    }
}

void AnimationClip::CollectEvents(double from, double to, std::vector<std::string>& names) const {
    for (const AnimationEvent& event : events) {
        double due = event.time;
        // Moves a passed event to its first lap after "from". With loopFrom 0, an event at 0.5 and
        // a "from" of 2.4, that is 0.5 + (1 + 1) * 1 = 2.5. Events in the lead-in stay put, and so
        // come once.
        if (loops && due <= from && event.time >= loopFrom) {
            const double lap = 1.0 - loopFrom;
            due += (std::floor((from - due) / lap) + 1) * lap;
        }
        if (from < due && due <= to) names.push_back(event.name);
    }
}

} // namespace pimlet
