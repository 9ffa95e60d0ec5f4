/*
 * Reads authored clips into tracks and events. A track's key names a part and a channel; its keys
 * are read as authored, spread over the channel's axes, and built into a curve for one part or for
 * a mirrored pair. Clips join the controller one at a time, so a clip can take tracks from those
 * before it. Part names are gathered on the way, and tracks refer to them by index. Each clip ends
 * up with its tracks sorted by part, which sampling and hiding both need.
 */
#include "engine/animation/clip_reader.h"

#include <algorithm>

#include "engine/content/fields.h"

namespace pimlet {
namespace {

using Channel = AnimationTrack::Channel;
using Keys = std::vector<AnimationCurve::Key>;

template <int AXIS>
Vec3 Along(Vec3 value) {
    Vec3 result(0);
    result[AXIS] = value.x;
    return result;
}

Vec3 Whole(Vec3 value) {
    return value;
}

Vec3 Squashed(Vec3 height) {
    // Keeps the volume: a height of 0.25 gives a width of 2, and 2 * 0.25 * 2 = 1. The floor
    // limits the width to 10.
    const float width = 1 / std::sqrt(std::max(height.x, 0.01f));
    return {width, height.x, width};
}

// What a track may be called after the dot. Several names share a channel and differ in how
// "spread" lays the authored value over the axes.
struct ChannelName {
    std::string_view name;
    Channel channel;
    Vec3 (*spread)(Vec3 authored);
};

constexpr ChannelName CHANNELS[] = {
    {"at", Channel::Offset, Whole},   {"x", Channel::Offset, Along<0>},     {"y", Channel::Offset, Along<1>},
    {"z", Channel::Offset, Along<2>}, {"turn", Channel::Turn, Whole},       {"pitch", Channel::Turn, Along<0>},
    {"yaw", Channel::Turn, Along<1>}, {"roll", Channel::Turn, Along<2>},    {"scale", Channel::Scale, Whole},
    {"size", Channel::Scale, Whole},  {"squash", Channel::Scale, Squashed},
};

float ReadTime(const Node& entry) {
    const auto time = entry.WithText(entry.Key()).As<float>();
    if (time < 0 || time > 1) entry.Fail("a time is a share of the clip, from 0 to 1");
    return time;
}

Keys ReadKeys(const Node& track, Channel channel) {
    // A plain value is one key, which holds for the whole clip.
    if (!track.IsMap()) return {{0, track.As<Vec3>()}};
    if (track["wave"]) {
        track.AllowOnly({"wave", "around", "cycles", "phase", "lag"});
        // A wave swings round its middle, which is no change by default: 1 for a scale, 0
        // otherwise. A wave of 0.2 on a scale peaks at 1.2 a quarter in and dips to 0.8 at three
        // quarters.
        const Vec3 middle = track["around"].Or(Vec3(channel == Channel::Scale ? 1 : 0));
        return {{0.25f, middle + track["wave"].As<Vec3>()}, {0.75f, middle - track["wave"].As<Vec3>()}};
    }
    Keys keys;
    for (const Node& key : track.Entries()) {
        // These options sit among the keys, and would fail as times.
        if (key.Key() == "cycles" || key.Key() == "phase" || key.Key() == "lag") continue;
        keys.push_back({ReadTime(key), key.As<Vec3>()});
    }
    if (keys.empty()) track.Fail("a track needs a key");
    return keys;
}

// Mirrors left and right, across the plane where x is 0. An offset flips its x, and a turn of (10,
// 20, 30) becomes (10, -20, -30). Scales stay as they are.
Keys Mirrored(Keys keys, Channel channel) {
    for (AnimationCurve::Key& key : keys) {
        if (channel == Channel::Offset) key.value *= Vec3(-1, 1, 1);
        if (channel == Channel::Turn) key.value *= Vec3(1, -1, -1);
    }
    return keys;
}

size_t PartIndex(AnimatorController& controller, std::string_view name) {
    auto& names = controller.partNames;
    const auto index = static_cast<size_t>(std::ranges::find(names, name) - names.begin());
    // Names are added at the end, so indices already given to tracks stay right, and clips that
    // move the same part share its index.
    if (index == names.size()) names.emplace_back(name);
    return index;
}

void ReadTrack(const Node& track, const Node& pairs, AnimatorController& controller, AnimationClip& clip) {
    // The last dot counts, so a part's name may have dots: "Arm.L.pitch" is the pitch of "Arm.L".
    // Without a dot both pieces are the whole key, and the check below refuses it.
    const size_t dot = track.Key().rfind('.');
    const std::string_view part = track.Key().substr(0, dot);
    const ChannelName* channel = std::ranges::find(CHANNELS, track.Key().substr(dot + 1), &ChannelName::name);
    if (dot == std::string_view::npos || channel == std::end(CHANNELS)) track.Fail("expected Part.channel");

    Keys keys = ReadKeys(track, channel->channel);
    // Spreading follows the reading, so that a wave swings the number as authored, such as the
    // height of a squash.
    for (AnimationCurve::Key& key : keys) key.value = channel->spread(key.value);
    const Node options = track.IsMap() ? track : Node();
    // A plain track in a clip with a lead-in does not wrap, because the loop goes back to loopFrom
    // and not to the curve's start.
    const bool cyclic = options["wave"] || options["cycles"] || (clip.loops && clip.loopFrom == 0);
    const auto add = [&](std::string_view name, const Keys& curve, float lag) {
        // A lag is taken off the phase, so the twin comes later: phase 0.25 with lag 0.5 starts at
        // -0.25.
        clip.tracks.push_back({PartIndex(controller, name), channel->channel, AnimationCurve(curve, cyclic),
                               options["cycles"].Or(1.0f), options["phase"].Or(0.0f) - lag, cyclic});
    };

    if (!pairs[part]) return add(part, keys, 0);
    const auto [first, twin] = pairs[part].As<std::array<std::string, 2>>();
    add(first, keys, 0);
    add(twin, Mirrored(keys, channel->channel), options["lag"].Or(0.0f));
}

void ReadLoop(const Node& loop, AnimationClip& clip) {
    if (loop.Text() == "true" || loop.Text() == "false") {
        clip.loops = loop.As<bool>();
        return;
    }
    clip.loops = true;
    clip.loopFrom = loop.As<float>();
    // A lap is 1 - loopFrom long and is divided by when sampling, so it must not be 0.
    if (clip.loopFrom < 0 || clip.loopFrom >= 1) loop.Fail("expected true, or the share of the clip that leads in");
}

void AddTracksOf(const Node& with, const AnimatorController& controller, AnimationClip& clip) {
    for (const Node& name : with.IsScalar() ? std::span(&with, 1) : with.Items()) {
        // The clip being read is not in the controller yet, so it cannot name itself. Only tracks
        // are taken over, not events or length.
        const AnimationClip* other = controller.FindClip(name.Text());
        if (!other) name.Fail("no earlier clip has this name");
        clip.tracks.insert(clip.tracks.end(), other->tracks.begin(), other->tracks.end());
    }
}

AnimationClip ReadClip(const Node& authored, const Node& pairs, AnimatorController& controller) {
    AnimationClip clip;
    clip.name = authored.Key();
    clip.length = authored["length"].Or(clip.length);
    // Written this way round, the test refuses NaN too.
    if (!(clip.length > 0)) authored["length"].Fail("must be more than 0");
    // Must come before the tracks, which ask whether the clip loops to decide if they wrap.
    if (authored["loop"]) ReadLoop(authored["loop"], clip);
    AddTracksOf(authored["with"], controller, clip);
    for (const Node& event : authored["events"].Entries()) {
        clip.events.push_back({ReadTime(event), event.As<std::string>()});
    }
    for (const Node& entry : authored.Entries()) {
        const std::string_view key = entry.Key();
        // Any other key is taken for a track.
        if (key != "length" && key != "loop" && key != "with" && key != "events")
            ReadTrack(entry, pairs, controller, clip);
    }
    std::ranges::stable_sort(clip.events, {}, &AnimationEvent::time);
    std::ranges::stable_sort(clip.tracks, {}, &AnimationTrack::part);
    return clip;
}

} // namespace

void ReadClips(const Node& authored, AnimatorController& controller) {
    for (const Node& clip : authored.Require("clips").Entries()) {
        controller.clips.push_back(ReadClip(clip, authored["pairs"], controller));
    }
}

void HideUnlessScaled(AnimationClip& clip, size_t part) {
    const auto scalesIt = [&](const AnimationTrack& track) {
        return track.part == part && track.channel == Channel::Scale;
    };
    if (std::ranges::any_of(clip.tracks, scalesIt)) return;
    // Inserting after the part's last track keeps the tracks sorted.
    const auto place = std::ranges::upper_bound(clip.tracks, part, {}, &AnimationTrack::part);
    clip.tracks.insert(place, {part, Channel::Scale, AnimationCurve({{0, Vec3(0)}}, false)});
}

} // namespace pimlet
