/*
 * Turns a playback time into the beat, bar, envelopes and drum pulses that the show reads. The
 * constructor settles the song's constants and, for an analysed song, measures and then ranks its
 * bars; Update refreshes the public state after that. The onset cursors carry over between
 * updates, so that state depends on earlier calls as well as on the time. A song without an
 * analysis has empty bar tables, so its bars all share one level and energy and none is a drop.
 */
#include "events/concert/song/concert_track.h"

#include "events/concert/song/concert_random.h"
#include "events/concert/song/floor_division.h"

namespace pimlet {
namespace {

constexpr float PLAIN_BPM = 120, PLAIN_DURATION = 600;
constexpr float HIGH_QUANTILE = 0.62f, CALM_QUANTILE = 0.25f;
constexpr float CALM_BELOW_PEAK = 0.25f; // a song that is loud throughout has no calm bars
constexpr float DROP_LEAP = 0.3f;
constexpr float FRESH_ONSET = 0.1f;
constexpr float KICK_DECAY = 9, ACCENT_DECAY = 7;

} // namespace

// Members are initialised in the order the class declares them. Music has to come first and
// IsAnalysed before the values that test it.
ConcertTrack::ConcertTrack(ConcertMusic music)
    : Music(std::move(music)),
      IsAnalysed(Analysis().HasBeatGrid() && Analysis().HasEnvelopes()),
      Bpm(IsAnalysed ? Analysis().Bpm : PLAIN_BPM * std::max(0.1f, Music.SpeakerAnimSpeed)),
      BeatDuration(60 / Bpm),
      BeatsPerBar(IsAnalysed ? std::max(1, Analysis().BeatsPerBar) : 4),
      Duration(IsAnalysed ? Analysis().Duration : PLAIN_DURATION),
      Seed(ConcertRandom::Hash(Music.Name)),
      m_firstDownbeat(IsAnalysed ? Analysis().FirstDownbeat : 0) {
    if (IsAnalysed) {
        MeasureBars();
        RankBars();
    }
    Update(0);
}

float ConcertTrack::GetSpeakerSpeed(const ConcertMusic& music) {
    constexpr float FASTEST_BPM = 130;
    if (!music.Analysis.HasBeatGrid()) return music.SpeakerAnimSpeed;
    // Halving keeps the animation on the beat but not frantic: 174 beats a minute becomes 87, a
    // speed of 0.725.
    float bpm = music.Analysis.Bpm;
    while (bpm > FASTEST_BPM) bpm /= 2;
    return bpm / PLAIN_BPM;
}

void ConcertTrack::MeasureBars() {
    // The table starts with the bar that holds time 0, which may precede the first downbeat. With
    // a downbeat at 0.5 and bars of 2 seconds, that is bar -1.
    m_firstBar = FloorToInt(-m_firstDownbeat / BarDuration());
    const int count = std::max(1, CeilToInt((Duration - m_firstDownbeat) / BarDuration()) + 1 - m_firstBar);
    for (int entry = 0; entry < count; ++entry) {
        const float start = TimeOfBar(m_firstBar + entry);
        m_barEnergy.push_back(
            Analysis().AverageEnergy(std::max(0.0f, start), std::min(Duration, start + BarDuration())));
    }
}

void ConcertTrack::RankBars() {
    std::vector<float> sorted = m_barEnergy;
    std::ranges::sort(sorted);
    // A share below 1 keeps the index inside the list. Of 10 bars, 0.62 picks entry 6 and 0.25
    // picks entry 2.
    const auto quantile = [&](float share) { return sorted[static_cast<size_t>(sorted.size() * share)]; };
    const float high = quantile(HIGH_QUANTILE);
    const float calm = std::min(quantile(CALM_QUANTILE), sorted.back() - CALM_BELOW_PEAK);
    for (const float energy : m_barEnergy) {
        m_barLevels.push_back(energy >= high ? LEVEL_HIGH : energy <= calm ? LEVEL_CALM : LEVEL_MID);
    }

    // A single odd bar is not worth a look of its own.
    for (size_t i = 1; i + 1 < m_barLevels.size(); ++i) {
        // This works in place from left to right, so a smoothed bar counts as the neighbour of the
        // next: levels 0 2 0 2 2 become 0 0 0 2 2.
        if (m_barLevels[i - 1] == m_barLevels[i + 1]) m_barLevels[i] = m_barLevels[i - 1];
    }
}

bool ConcertTrack::IsDrop(int bar) const {
    const int entry = bar - m_firstBar;
    // A drop needs a bar before it to compare with, and nothing in the song's first bar length
    // counts as one.
    if (entry < 1 || entry >= std::ssize(m_barLevels) || TimeOfBar(bar) < BarDuration()) return false;
    if (GetLevel(bar - 1) < LEVEL_HIGH && GetLevel(bar) == LEVEL_HIGH && GetLevel(bar + 1) == LEVEL_HIGH) return true;
    return GetBarEnergy(bar) - GetBarEnergy(bar - 1) > DROP_LEAP;
}

float ConcertTrack::FindFirstDropTime() const {
    constexpr float WITHOUT_A_DROP = 1.5f;
    const float bars = std::ceil(Duration / BarDuration());
    // An infinite bar count would keep this loop from ending, so it is ruled out first.
    for (int bar = 1; std::isfinite(bars) && bar < bars; ++bar) {
        if (IsDrop(bar)) return TimeOfBar(bar);
    }
    return WITHOUT_A_DROP;
}

void ConcertTrack::Update(float time) {
    // The cursors only move forward, so going back in time restarts their search at the first
    // onset. The margin ignores tiny steps back.
    if (time < Time - 0.001f) m_kickCursor.next = m_accentCursor.next = 0;
    Time = time;
    Beat = (time - m_firstDownbeat) / BeatDuration;
    BeatIndex = FloorToInt(Beat);
    BeatPhase = Beat - BeatIndex;
    // Rounding down keeps BeatInBar from going negative before the first downbeat: in four, beat
    // -1 is beat 3 of bar -1.
    Bar = FloorDiv(BeatIndex, BeatsPerBar);
    BeatInBar = BeatIndex - Bar * BeatsPerBar;
    UpdateEnvelopes();
    UpdateOnsets();
}

void ConcertTrack::UpdateEnvelopes() {
    Energy = IsAnalysed ? Analysis().SampleEnergy(Time) : PLAIN_ENERGY;
    Bass = IsAnalysed ? Analysis().SampleBass(Time) : 0.5f + 0.5f * std::exp(-6 * BeatPhase);
    Treble = IsAnalysed ? Analysis().SampleTreble(Time) : 0.5f;
    SmoothEnergy = GetBarEnergy(Bar);
}

void ConcertTrack::UpdateOnsets() {
    if (IsAnalysed && !Analysis().Kicks.empty()) {
        KickThisFrame = m_kickCursor.AdvanceTo(Time, Analysis().Kicks, Analysis().KickStrength);
    } else {
        // Without kicks, each change of beat stands in for one, stronger on the first beat of a
        // bar. m_lastBeatIndex must therefore be updated after this test.
        KickThisFrame = BeatIndex != m_lastBeatIndex;
        m_kickCursor.time = TimeOfBeat(BeatIndex);
        m_kickCursor.strength = BeatInBar == 0 ? 1 : 0.7f;
    }
    AccentThisFrame = IsAnalysed && m_accentCursor.AdvanceTo(Time, Analysis().Accents, Analysis().AccentStrength);
    m_lastBeatIndex = BeatIndex;

    LastKickStrength = m_kickCursor.strength;
    Kick = m_kickCursor.Pulse(Time, KICK_DECAY);
    Accent = m_accentCursor.Pulse(Time, ACCENT_DECAY);
}

bool ConcertTrack::OnsetCursor::AdvanceTo(float now, std::span<const float> onsets,
                                          std::span<const uint8_t> strengths) {
    bool isFresh = false;
    // All onsets since the last call are passed, and the last one sets the pulse. After a jump to
    // 60 seconds, one at 59.5 moves the cursor but does not count as fresh.
    for (; next < onsets.size() && onsets[next] <= now; ++next) {
        time = onsets[next];
        strength = next < strengths.size() ? strengths[next] / 255.0f : 1;
        isFresh = now - time < FRESH_ONSET;
    }
    return isFresh;
}

} // namespace pimlet
