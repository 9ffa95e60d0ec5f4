// What each group of lights does for one phrase of a song. It follows from the song and the bar alone, so every client
// shows the same.
#pragma once

#include "events/concert/song/concert_track.h"
#include "events/concert/stage/concert_fixture.h"

namespace pimlet {

struct GroupLook {
    // How the beams travel, how the palette falls on them, and how they brighten.
    enum class Move : int32_t {
        PARK,
        SWEEP,
        MIRROR,
        CIRCLE,
        FIGURE8,
        FAN,
        CROSSFIRE,
        CENTER,
        CROWD,
        SKY,
        BALLYHOO,
        WAVE
    };
    enum class Paint : int32_t { SOLID, ALTERNATE, CHASE, RAINBOW };
    enum class Dim : int32_t { STEADY, PULSE, KICK, CHASE, BREATHE };

    Move move = Move::PARK;
    Paint paint = Paint::SOLID;
    Dim dim = Dim::STEADY;
    int shift = 0; // into the palette

    // The same look for a player who wants less flashing.
    GroupLook ToComfort(ConcertFixtureGroup group) const;
    Color GetPaint(const ConcertFixture& fixture, const ConcertTrack& track, int phraseStart) const;
    float GetDimmer(const ConcertFixture& fixture, int groupSize, const ConcertTrack& track) const;

    bool operator==(const GroupLook&) const = default;
};

struct ConcertLook {
    GroupLook Front, Arc, Back, Wash, Sky;
    int Level = 0;
    int PhraseStart = 0; // a bar
    float Speed = 0;

    bool operator==(const ConcertLook&) const = default;
};

ConcertLook ComputeLook(const ConcertTrack& track, int bar);

} // namespace pimlet
