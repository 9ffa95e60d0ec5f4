// A song at 120 beats a minute, so two seconds to the bar, with a kick on every beat and an accent on every eighth
// note.
#pragma once

#include "events/concert/song/concert_music.h"

namespace pimlet {

inline ConcertMusic MadeUpSong(const std::vector<float>& barEnergies, ConcertMood mood = ConcertMood::EPIC) {
    ConcertMusic music{.Name = "MadeUp", .RayColor = {1, 0, 0, 1}, .LightStyle = {.Mood = mood}};
    ConcertSongAnalysis& analysis = music.Analysis;
    analysis.Bpm = 120;
    analysis.Duration = 2.0f * barEnergies.size();
    for (const float energy : barEnergies)
        analysis.Energy.insert(analysis.Energy.end(), 60, static_cast<uint8_t>(energy * 255));
    for (float time = 0; time < analysis.Duration; time += 0.5f) analysis.Kicks.push_back(time);
    for (float time = 0; time < analysis.Duration; time += 0.25f) analysis.Accents.push_back(time);
    return music;
}

// Four quiet bars, six middling ones, a drop of ten at bar 10, and four quiet ones.
inline ConcertMusic SongWithADrop(ConcertMood mood = ConcertMood::EPIC) {
    std::vector<float> bars(24, 0.4f);
    std::fill_n(bars.begin() + 4, 6, 0.65f);
    std::fill_n(bars.begin() + 10, 10, 0.9f);
    return MadeUpSong(bars, mood);
}

} // namespace pimlet
