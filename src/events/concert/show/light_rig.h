// All the fixtures of the stage in their five groups, and what they do during a song, between two and before the first.
#pragma once

#include <array>
#include <span>

#include "events/concert/show/beam_moves.h"
#include "events/concert/show/cue_reader.h"

namespace pimlet {

class LightRig {
public:
    using Group = std::vector<Ref<ConcertFixture>>;

    // One frame of a song.
    struct Moment {
        const ConcertTrack& track;
        const ConcertCue& cue;
        MoveContext moves;
        std::span<const Vec3> stageDancers;
        float deltaTime;
    };

    void Init(const Group& fixtures, const StageLayout& stage);
    const Group& Fixtures(ConcertFixtureGroup group) const { return m_groups[static_cast<size_t>(group)]; }

    void SetAllOn(bool on);
    void SetGroupOn(ConcertFixtureGroup group, bool on);

    void ShowSong(const Moment& moment);
    void ShowInterlude(const StageLayout& stage, float deltaTime);
    // Progress runs from 0 to 1 as the concert nears.
    void ShowPreshow(const StageLayout& stage, float progress, bool reduce, float deltaTime);

    Color idleColor{0.75f, 0.85f, 1.2f, 1};
    Color hitColor{1.6f, 1.6f, 1.7f, 1};
    Color followColor{1.3f, 1.25f, 1.15f, 1};
    float washBrightness = 0.7f;

private:
    struct Output {
        Color color;
        float dimmer;
        float width;
    };

    void UpdateGroup(ConcertFixtureGroup group, GroupLook look, const Moment& moment);
    void UpdateWash(GroupLook look, const Moment& moment);
    void AddHits(Output& output, ConcertFixtureGroup group, const ConcertCue& cue) const;

    std::array<Group, 5> m_groups;
    float m_preshowBeat = 0;
};

} // namespace pimlet
