/*
 * Checks the chain from a song's data to what the show does with it. The analysis is sampled by
 * time, the track turns it into beats, bars, levels and drops, and the looks and cues are computed
 * from the track. Most songs here are made up at 120 beats a minute, so a bar lasts 2 seconds and
 * a beat 0.5. The hashes and the song clock are tested on their own.
 */
#include "events/concert/song/concert_track.h"

#include <gmock/gmock.h>

#include "events/concert/show/beam_moves.h"
#include "events/concert/show/cue_reader.h"
#include "events/concert/show/song_clock.h"
#include "events/concert/song/concert_random.h"
#include "events/made_up_song.h"

namespace pimlet {
namespace {

using namespace testing;

TEST(ConcertRandom, HashesAreThoseThatEveryOtherClientComputes) {
    EXPECT_EQ(ConcertRandom::Hash("foobar"), 0xBF9CF968u);
    EXPECT_EQ(ConcertRandom::Hash("é🎵"), 0x93D0D767u);
    EXPECT_EQ(ConcertRandom::Hash(0xB1ADE, -3), 0x301A3792u);
    // As a float, 0xFFFFFFFF rounds up to 2^32, so plainly dividing it by 2^32 would give 1, which
    // is outside the range.
    EXPECT_LT(ConcertRandom::Value(0xFFFFFFFF), 1);
    EXPECT_EQ(ConcertRandom::Range(7, 0), 0);
}

TEST(ConcertMusic, FallsBackOnItsNameItsRayColourAndItsMood) {
    ConcertMusic music{.Name = "Intro_ConcertMusic", .DisplayName = " ", .RayColor = {2, 0, 0, 1}};
    EXPECT_EQ(music.Title(), "Intro");
    EXPECT_EQ(music.PaletteColor(3), music.RayColor);
    EXPECT_NEAR(music.PaletteColor(1).g, 0.96, 1e-4);
    EXPECT_NEAR(music.PaletteColor(-1).g, 0.8, 1e-4);

    // With two colours in the palette, index -1 wraps round to the last one, Black; a plain
    // remainder in C++ would stay at -1.
    music.LightStyle = {.Palette = {Color::White(), Color::Black()}, .Mood = ConcertMood::CALM};
    EXPECT_EQ(music.PaletteColor(-1), Color::Black());
    EXPECT_EQ(music.LightStyle.GetScreenMode(), ConcertScreenMode::PLASMA);

    music.Analysis.Bpm = 280;
    // The expected speed takes 280 beats a minute as 70, halved twice, and sets that against 120.
    EXPECT_FLOAT_EQ(ConcertTrack::GetSpeakerSpeed(music), 70.0f / 120);
}

TEST(ConcertSongAnalysis, IsReadBetweenSamplesAndHeldAtItsEnds) {
    // Bytes stand for 0 to 1, so 255 is 1 and 51 is 0.2. The spectrum holds two bands per frame:
    // {0, 255}, {255, 51} and a stray 9 that makes no full frame.
    const ConcertSongAnalysis analysis{.EnvelopeRate = 1,
                                       .Energy = {0, 255, 51},
                                       .SpectrumRate = 1,
                                       .SpectrumBands = 2,
                                       .Spectrum = {0, 255, 255, 51, 9}};
    EXPECT_FLOAT_EQ(analysis.SampleEnergy(-1), 0);
    EXPECT_FLOAT_EQ(analysis.SampleEnergy(1.5f), 0.6f);
    EXPECT_FLOAT_EQ(analysis.SampleEnergy(99), 0.2f);
    EXPECT_FLOAT_EQ(analysis.SampleBass(1), 0);
    // Matches the mean of the stored samples 0 and 1, (0 + 1) / 2. Below, a reversed range past
    // the end gives the last sample.
    EXPECT_FLOAT_EQ(analysis.AverageEnergy(0.5f, 1.5f), 0.5f);
    EXPECT_FLOAT_EQ(analysis.AverageEnergy(9, 5), 0.2f);
    // Band 1 goes from 1 to 0.2 between the two frames, so halfway it is 0.6.
    EXPECT_FLOAT_EQ(analysis.SampleBand(1, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(analysis.SampleBand(0, 99), 1);
}

TEST(ConcertTrack, WithoutAnAnalysisKeepsAPlainBeat) {
    ConcertTrack track(ConcertMusic{});
    // At 0.5 seconds a beat, -0.3 is beat -0.6. Rounding down gives beat -1 with phase 0.4, the
    // last beat of bar -1; rounding towards zero would give beat 0.
    track.Update(-0.3f);
    EXPECT_THAT((std::vector{track.BeatIndex, track.Bar, track.BeatInBar}), ElementsAre(-1, -1, 3));
    EXPECT_NEAR(track.BeatPhase, 0.4, 1e-5);
    EXPECT_FLOAT_EQ(track.LastKickStrength, 0.7f);
    track.Update(2);
    EXPECT_TRUE(track.KickThisFrame);
    EXPECT_FLOAT_EQ(track.Kick, 1);
    EXPECT_EQ(track.GetLevel(5), ConcertTrack::LEVEL_MID);
    EXPECT_FLOAT_EQ(track.FindFirstDropTime(), 1.5f);
}

TEST(ConcertTrack, RanksItsBarsAndFindsItsDrops) {
    const ConcertTrack track(
        MadeUpSong({0.3f, 0.3f, 0.3f, 0.7f, 0.7f, 0.9f, 0.7f, 0.7f, 0.9f, 0.9f, 0.7f, 0.9f, 0.9f, 0.9f}));
    std::vector<int> levels, drops;
    for (int bar = 0; bar < 14; ++bar) {
        levels.push_back(track.GetLevel(bar));
        if (track.IsDrop(bar)) drops.push_back(bar);
    }
    // Bar 5 is loud between two middling bars and bar 10 is middling between loud ones. Levelling
    // them out also keeps bars 5 and 11 from counting as new high sections.
    EXPECT_THAT(levels, ElementsAre(0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2))
        << "lone bars take their neighbours' level";
    EXPECT_THAT(drops, ElementsAre(3, 8)) << "a leap in loudness, and the start of a high section";
    EXPECT_FLOAT_EQ(track.FindFirstDropTime(), 6);
}

TEST(ConcertTrack, PulsesFollowTheOnsetsAlsoAfterASeekBack) {
    ConcertMusic music = SongWithADrop();
    music.Analysis.KickStrength = {255, 255, 51};
    ConcertTrack track(music);
    track.Update(9.2f);
    EXPECT_FALSE(track.KickThisFrame);
    // The last kick was at 9.0, so the pulse has faded for 0.2 seconds.
    EXPECT_NEAR(track.Kick, std::exp(-9 * 0.2), 1e-4);
    track.Update(1.05f);
    EXPECT_TRUE(track.KickThisFrame && track.AccentThisFrame);
    // After the seek the latest kick is the one at 1.0, third in the list, with strength 51 / 255.
    EXPECT_FLOAT_EQ(track.LastKickStrength, 0.2f);
    track.Update(1.06f);
    EXPECT_FALSE(track.KickThisFrame);
}

TEST(ConcertLook, ChangesWithEachPhraseAndStaysGentleInACalmSong) {
    const ConcertTrack epic(SongWithADrop()), calm(SongWithADrop(ConcertMood::CALM));
    std::vector<int> phrases;
    for (const int bar : {0, 1, 3, 4, 9, 10, 13, 14, 19}) phrases.push_back(ComputeLook(epic, bar).PhraseStart);
    // The six middling bars from 4 stay one phrase, while the section from the drop at bar 10 is
    // cut every four bars, at 14 and 18.
    EXPECT_THAT(phrases, ElementsAre(0, 0, 0, 4, 4, 10, 10, 14, 18)) << "the opening is one phrase";
    EXPECT_EQ(ComputeLook(epic, 10), ComputeLook(epic, 13));
    EXPECT_NE(ComputeLook(epic, 13).Front, ComputeLook(epic, 14).Front);
    EXPECT_EQ(ComputeLook(calm, 14).Level, ConcertTrack::LEVEL_MID);
    EXPECT_EQ(ComputeLook(calm, 14).PhraseStart, 14);
}

TEST(ConcertLook, FollowSpotsAreSpreadOverTheArc) {
    const auto followed = [](int dancers) {
        std::vector<int> result;
        for (int index = 0; index < 6; ++index) result.push_back(GetFollowedDancer(index, 6, dancers));
        return result;
    };
    EXPECT_THAT(followed(0), Each(-1));
    // The expected spots are (d + 0.5) * 6 / dancers rounded down for dancer d: with two, 1.5 and
    // 4.5 give spots 1 and 4, and the others get -1.
    EXPECT_THAT(followed(2), ElementsAre(-1, 0, -1, -1, 1, -1));
    EXPECT_THAT(followed(4), ElementsAre(0, -1, 1, 2, -1, 3));
}

TEST(CueReader, OnlyAWildSongBuildsHitsAndStrobes) {
    struct Case {
        ConcertMood mood;
        bool reduce;
        int buildFrames, hitFrames, strobes;
    };
    // At 32 frames a second, 64 frames are one bar and 32 are one second. The drop lasts 20
    // seconds with 80 accents, so every other one makes 40 strobes.
    for (const Case& expected : {Case{ConcertMood::EPIC, false, 64, 32, 40}, Case{ConcertMood::EPIC, true, 0, 0, 0},
                                 Case{ConcertMood::CALM, false, 0, 0, 0}}) {
        ConcertTrack track(SongWithADrop(expected.mood));
        CueReader reader;
        Case seen{};
        // 1/32 is exact in binary, so the sum does not drift and the frames land exactly on the
        // beats.
        for (float time = 0; time < track.Duration; time += 1.0f / 32) {
            track.Update(time);
            const ConcertCue& cue = reader.Read(track, 0, expected.reduce);
            seen.buildFrames += cue.isBuild;
            seen.hitFrames += cue.dropHit > 0;
            seen.strobes += cue.strobe == 1;
        }
        EXPECT_EQ(seen.buildFrames, expected.buildFrames);
        EXPECT_EQ(seen.hitFrames, expected.hitFrames);
        EXPECT_EQ(seen.strobes, expected.strobes) << "at most on every other accent";
    }
}

TEST(SongClock, GlidesToANearReadingAndJumpsToAFarOne) {
    SongClock clock;
    clock.Start(10, 100);
    clock.Read(10.25f, 100.05);
    clock.Advance(0.05f, 100.05, 0);
    // The clock's own step leads to 10.05, and 0.04 of the 0.2 still missing to the reading is
    // made up in this frame.
    EXPECT_NEAR(clock.Time(), 10.09, 1e-4);
    clock.Read(10.25f, 100.5); // stale, so the older reading runs on
    clock.Advance(0.05f, 100.5, 0);
    // The reading of 10.25 at 100.05 has run on for 0.45 seconds to 10.7. The clock itself would
    // be near 10.14, too far off to glide.
    EXPECT_NEAR(clock.Time(), 10.7, 1e-4);
}

} // namespace
} // namespace pimlet
