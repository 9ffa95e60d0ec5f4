// Turns the music into what the whole stage should do in one frame: the look, the brightness, and whether this is a
// build, a drop or a strobe.
#pragma once

#include "events/concert/show/concert_look.h"

namespace pimlet {

struct ConcertCue {
    ConcertLook look;
    bool reduce = false; // the player wants less flashing
    float hype = 0;
    bool isNewBar = false;
    bool isDrop = false;
    bool isBuild = false; // the bar before a drop
    float barBeats = 0;   // since the bar began
    float motionBeat = 0; // the clock of the beams' moves
    float fade = 0;       // in and out, at the song's ends
    float master = 0;
    float strobe = 0;
    float dropHit = 0; // falls from 1 over a drop's first two beats
};

// One for each playing of a song.
class CueReader {
public:
    static constexpr float STROBE_DURATION = 0.08f, STROBE_MIN_INTERVAL = 0.45f;
    static constexpr float COMFORT_BRIGHTNESS = 0.3f, COMFORT_SPEED = 0.4f;

    const ConcertCue& Read(const ConcertTrack& track, float hype, bool reduce);
    const ConcertCue& Last() const { return m_cue; }

private:
    static constexpr float NO_STROBE_YET = -10;

    void ReadBrightness(const ConcertTrack& track);
    void ReadStrobe(const ConcertTrack& track);

    ConcertCue m_cue;
    std::optional<int> m_lastBar;
    float m_lastStrobeTime = NO_STROBE_YET;
};

} // namespace pimlet
