// A song that a concert can play, with the style of its light show.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/sound_event.h"
#include "engine/base/color.h"
#include "events/concert/song/concert_song_analysis.h"

namespace pimlet {

class Fields;

enum class ConcertMood : int32_t { CALM, EPIC, PARTY };
enum class ConcertScreenMode : int32_t { AUTO, EQUALIZER, RINGS, PLASMA, GEARS };

struct ConcertLightStyle {
    std::vector<Color> Palette;
    ConcertMood Mood = ConcertMood::EPIC;
    float MovementSpeed = 1;
    float Brightness = 1;
    bool AllowStrobe = true;
    bool AllowPyro = true;
    ConcertScreenMode ScreenMode = ConcertScreenMode::AUTO;

    void Describe(Fields& fields);

    int PaletteCount() const { return Palette.empty() ? 3 : static_cast<int>(Palette.size()); }
    // Any index wraps round. Without a palette, the colours are the fallback and the hues on either side of it.
    Color GetColor(int index, Color fallback) const;
    // Never AUTO.
    ConcertScreenMode GetScreenMode() const;
};

struct ConcertMusic {
    std::string Name; // seeds the show, so renaming a song changes its lights
    std::string DisplayName;
    SoundEvent MusicEventRef;
    bool EnableExtraDancers = false;
    float SpeakerAnimSpeed = 1; // for a song without a beat grid
    Color RayColor = Color::Clear();
    ConcertLightStyle LightStyle;
    ConcertSongAnalysis Analysis;

    void Describe(Fields& fields);
    // Takes what the build measured when it baked the song.
    void LoadAnalysis();

    std::string Title() const;
    Color PaletteColor(int index) const { return LightStyle.GetColor(index, RayColor); }
};

} // namespace pimlet
