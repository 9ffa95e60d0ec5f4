// An authored motion: curves that move named parts away from where they rest, and events along the way.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace pimlet {

// How far one part is from its rest.
struct PartPose {
    Vec3 offset{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

PartPose Blend(const PartPose& from, const PartPose& to, float share);

// A value over a cycle from 0 to 1. It passes smoothly through its keys and never overshoots them.
class AnimationCurve {
public:
    struct Key {
        float time;
        Vec3 value;
        Vec3 slope{0};
    };

    // A cyclic curve runs on from its last key to its first.
    AnimationCurve(std::vector<Key> keys, bool cyclic);

    Vec3 Sample(float time) const;

private:
    std::vector<Key> m_keys;
};

struct AnimationTrack {
    enum class Channel { Offset, Turn, Scale };

    size_t part; // into the controller's part names
    Channel channel;
    AnimationCurve curve;
    float cycles = 1; // how often the curve plays during the clip
    float phase = 0;
    bool cyclic = false;
};

struct AnimationEvent {
    float time; // a share of the clip
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds
    bool loops = false;
    float loopFrom = 0;                 // the share of the clip that is a lead-in, and plays only once
    std::vector<AnimationTrack> tracks; // sorted by part
    std::vector<AnimationEvent> events;

    // Times count plays of the clip: 2.5 is half-way through the third.
    void Sample(double time, std::span<PartPose> pose) const;
    // Adds the events after `from`, up to and including `to`. A loop's event counts once however many laps pass.
    void CollectEvents(double from, double to, std::vector<std::string>& names) const;
};

} // namespace pimlet
