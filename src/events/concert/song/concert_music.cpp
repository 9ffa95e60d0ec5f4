/*
 * Reads a song's settings, attaches its baked analysis and fills in colours, a screen mode and a
 * title where the song names none.
 */
#include "events/concert/song/concert_music.h"

#include "engine/audio/audio.h"
#include "engine/base/text.h"
#include "engine/content/fields.h"
#include "events/concert/song/floor_division.h"

namespace pimlet {

void ConcertLightStyle::Describe(Fields& fields) {
    fields("palette", Palette)("mood", Mood)("movementSpeed", MovementSpeed)("brightness", Brightness);
    fields("allowStrobe", AllowStrobe)("allowPyro", AllowPyro)("screenMode", ScreenMode);
}

Color ConcertLightStyle::GetColor(int index, Color fallback) const {
    constexpr float HUE_STEP = 0.08f;
    // FloorMod keeps negative indices in range: with 3 colours, index -1 becomes 2.
    index = FloorMod(index, PaletteCount());
    if (!Palette.empty()) return Palette[index];
    if (index == 0) return fallback;

    // The two derived colours sit on either side of the fallback's hue. Repeat wraps them into 0
    // to 1, so a hue of 0.05 gives 0.13 and 0.97.
    const Vec3 hsv = fallback.ToHsv();
    if (index == 1) return Color::FromHsv(Repeat(hsv.x + HUE_STEP, 1), hsv.y, hsv.z);
    return Color::FromHsv(Repeat(hsv.x - HUE_STEP, 1), hsv.y * 0.6f, hsv.z);
}

ConcertScreenMode ConcertLightStyle::GetScreenMode() const {
    if (ScreenMode != ConcertScreenMode::AUTO) return ScreenMode;
    if (Mood == ConcertMood::CALM) return ConcertScreenMode::PLASMA;
    return Mood == ConcertMood::PARTY ? ConcertScreenMode::RINGS : ConcertScreenMode::EQUALIZER;
}

void ConcertMusic::Describe(Fields& fields) {
    fields.Required("name", Name)("displayName", DisplayName).Required("event", MusicEventRef);
    fields("enableExtraDancers", EnableExtraDancers)("speakerAnimSpeed", SpeakerAnimSpeed);
    fields("rayColor", RayColor)("lightStyle", LightStyle);
}

void ConcertMusic::LoadAnalysis() {
    // A song with no baked analysis keeps the one it has. The default has a Bpm of 0, which makes
    // ConcertTrack use its plain beat grid.
    if (const SongAnalysis* baked = Audio::FindAnalysis(MusicEventRef))
        Analysis = ConcertSongAnalysis::FromBaked(*baked);
}

std::string ConcertMusic::Title() const {
    return IsBlank(DisplayName) ? ReplaceAll(Name, "_ConcertMusic", "") : DisplayName;
}

} // namespace pimlet
