// The town's own songs, as the build baked them.

#include <gmock/gmock.h>

#include "engine/audio/audio.h"
#include "engine/audio/install.h"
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
        music.LoadAnalysis();
        const ConcertTrack track(music);
        std::vector<int> drops;
        std::string bars;
        for (int bar = 0; track.TimeOfBar(bar) < track.Duration; ++bar) {
            if (track.IsDrop(bar)) drops.push_back(bar);
            bars += fmt::format("{}:{:.2f}/{} ", bar, track.GetBarEnergy(bar), track.GetLevel(bar));
        }
        EXPECT_EQ(drops, song.drops) << song.event << ", energy and level by bar: " << bars;
        EXPECT_THAT(track.Duration, testing::AllOf(testing::Ge(90), testing::Le(150))) << song.event;
    }
}

} // namespace
} // namespace pimlet
