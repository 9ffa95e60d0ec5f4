// The town's own songs, as the build baked them.

#include <gmock/gmock.h>

#include "engine/audio/bank/sound_library.h"
#include "engine/audio/install.h"
#include "engine/audio/vorbis_reader.h"
#include "events/concert/song/concert_track.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

struct Song {
    const char* event;
    std::vector<int> drops; // the bars at which its score has one
};

const Song SONGS[] = {
    {"Concert/SugarRush", {16, 36}},    {"Concert/LongBridge", {16, 36}},    {"Concert/Lanterns", {16, 36}},
    {"Concert/MangoExpress", {16, 36}}, {"Concert/ThousandSwords", {4, 40}},
};

TEST(Songs, TheShowFindsEveryDropWhereItWasComposed) {
    TestEngine engine({InstallAudio});
    for (const Song& song : SONGS) {
        ConcertMusic music{.MusicEventRef = song.event};
        // Must come before the track is made, because the track finds its bars, levels and drops
        // from the analysis.
        music.LoadAnalysis();
        const ConcertTrack track(music);
        std::vector<int> drops;
        std::string bars;
        for (int bar = 0; track.TimeOfBar(bar) < track.Duration; ++bar) {
            if (track.IsDrop(bar)) drops.push_back(bar);
            // Collected only for the failure message, where the energies show why a drop was
            // missed or added.
            bars += fmt::format("{}:{:.2f}/{} ", bar, track.GetBarEnergy(bar), track.GetLevel(bar));
        }
        EXPECT_EQ(drops, song.drops) << song.event << ", energy and level by bar: " << bars;
        EXPECT_THAT(track.Duration, testing::AllOf(testing::Ge(90), testing::Le(150))) << song.event;
    }
}

TEST(Songs, AreEquallyLoudAndNeitherClipNorFallSilent) {
    TestEngine engine;
    const SoundLibrary library = SoundLibrary::Read(Application::BuildDir() / "sounds");
    std::vector<double> loudness;
    for (const Song& song : SONGS) {
        const SoundInfo& info = *library.Find(song.event);
        VorbisReader reader(ReadSoundTake(info, 0));
        std::vector<double> quarterSeconds;
        int peak = 0;
        // Reads a quarter of a second at a time until an empty block marks the end. The last block
        // may be shorter, which is why the power is divided by its actual size.
        for (std::vector<int16_t> samples; !(samples = reader.Read(SoundInfo::SAMPLE_RATE / 4)).empty();) {
            double power = 0;
            for (const int sample : samples) {
                power += sample * sample;
                peak = std::max(peak, std::abs(sample));
            }
            // Decibels below full scale: a steady level of 3277, a tenth of 32768, gives -20.
            // Total silence gives minus infinity and so fails the check below.
            quarterSeconds.push_back(10 * std::log10(power / samples.size() / (32768.0 * 32768.0)));
        }
        // 32000 of 32768 leaves about 0.2 decibels of headroom.
        EXPECT_LT(peak, 32000) << song.event;

        // Twelve blocks are 3 seconds. The subtraction needs at least that many blocks, or the
        // unsigned size would wrap round.
        quarterSeconds.resize(quarterSeconds.size() - 12); // the last chord rings out
        std::ranges::sort(quarterSeconds);
        EXPECT_GT(quarterSeconds.front(), -50) << song.event;
        // Compares the level that a fifth of the song exceeds, so quiet passages do not count
        // against it; of 480 sorted blocks it is number 384. The playback volume is added in
        // decibels, so 0.5 takes off about 6.
        loudness.push_back(quarterSeconds[quarterSeconds.size() * 8 / 10] + 20 * std::log10(info.volume));
    }
    EXPECT_LT(std::ranges::max(loudness) - std::ranges::min(loudness), 1) << "decibels";
}

} // namespace
} // namespace pimlet
