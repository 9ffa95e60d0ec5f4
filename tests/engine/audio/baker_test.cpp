/*
 * Checks the way from written music and effects to baked sound. Song text is read into notes,
 * effects are baked into banks in a temporary folder, and the sounds under the build folder are
 * decoded and measured. Those last tests need the sounds to be baked there beforehand, while the
 * others bring their own input.
 */
#include "sound_baker/baker.h"

#include <gmock/gmock.h>

#include "engine/audio/bank/sound_library.h"
#include "engine/audio/vorbis_reader.h"
#include "engine/base/application.h"
#include "engine/base/text.h"
#include "support/temp_folder.h"

namespace pimlet::baker {
namespace {

using namespace testing;

constexpr auto SONG = R"(event: Test
bpm: 120
tracks: {piano: {}, bass: {}, kick: {}}
patterns: {hook: C5 - . E5+G5! | - . . .}
sections:
  verse: {chords: C | Am G, piano: hook, bass: 1 3, kick: x..o}
  lift: {like: verse, transpose: 2, piano: x, kick: .}
order: verse lift
)";

// The fourth field of a note is left open, so these tests hold only start, length and key, with
// times in beats.
auto IsNote(double start, double length, int key) {
    return FieldsAre(start, length, key, _);
}

TEST(Score, PatternsChordsAndSectionsBecomeNotes) {
    const auto score = std::get<Score>(ReadSong(Node::Parse(SONG)).sound);
    EXPECT_EQ(score.beats, 16);
    // In the hook each step is a beat: C5 is held for two, and E5 with G5 starts on beat 3 and is
    // held over the bar line. The lift plays one chord a bar, two semitones up, so C becomes D
    // (62, 66, 69), and the second bar keeps the chord it starts with.
    EXPECT_THAT(score.tracks[0].notes, ElementsAre(IsNote(0, 2, 72), IsNote(3, 2, 76), IsNote(3, 2, 79), //
                                                   IsNote(8, 4, 62), IsNote(8, 4, 66), IsNote(8, 4, 69), //
                                                   IsNote(12, 4, 71), IsNote(12, 4, 62), IsNote(12, 4, 66)));
    // The bass figures are steps of the chord that sounds at that moment: on beat 6 the chord is
    // G, so 3 gives its third, B (35).
    EXPECT_THAT(std::span(score.tracks[1].notes).first(4),
                ElementsAre(IsNote(0, 2, 36), IsNote(2, 2, 40), IsNote(4, 2, 33), IsNote(6, 2, 35)));
    EXPECT_THAT(score.tracks[2].notes, SizeIs(4));
}

TEST(Score, MistakesAreReportedWithTheirPlace) {
    const std::array<const char*, 3> cases[] = {
        {"x..o", "x..o.", "song.yaml:6: kick: 5 steps"}, {"1 3", "1 H3", "cannot play 'H3'"},
        {"Am G", "Am Gq", "'Gq' is not a chord"},        {"like: verse", "like: lift", "in a circle"},
        {"piano: x", "organ: x", "no such track"},       {"bpm: 120", "bpm: 0", "bpm: expected 30 to 300"},
    };
    for (const auto& [right, wrong, message] : cases) {
        const Node song = Node::Parse(ReplaceAll(SONG, right, wrong), "song.yaml");
        EXPECT_THAT([&] { ReadSong(song); }, ThrowsMessage<ContentError>(HasSubstr(message)));
    }
}

TEST(Baker, BakesOnlyWhatChanged) {
    const TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    const auto bake = [&](const char* yaml, const char* bank, const char* version) {
        return BakeBanks(ReadEffects(Node::Parse(yaml), bank), {folder, folder / "cache", {}, version});
    };
    EXPECT_EQ(bake("{A: {layers: [{pop: C4}]}, B: {layers: [{pop: D4}]}}", "old", "1"), 2);
    EXPECT_EQ(bake("{A: {layers: [{pop: C4}]}, B: {layers: [{pop: E4}]}}", "old", "1"), 1);
    // A keeps its baked sound although its bank has another name and the text has gained a
    // comment. B was in the old bank alone and is gone from the library afterwards.
    EXPECT_EQ(bake("{A: {layers: [{pop: C4}]}} # moved", "new", "1"), 0);
    EXPECT_THAT(SoundLibrary::Read(folder).events, ElementsAre(Key("A")));
    EXPECT_EQ(bake("{A: {layers: [{pop: C4}]}}", "new", "2"), 1);
}

TEST(BakedSounds, NoneClipsOrEndsInAClick) {
    const SoundLibrary library = SoundLibrary::Read(Application::BuildDir() / "sounds");
    ASSERT_THAT(library.events, Not(IsEmpty()));
    for (const auto& [path, info] : library.events) {
        if (info->takes.empty()) continue;
        const std::vector<int16_t> samples = VorbisReader(ReadSoundTake(*info, 0)).Read(info->takes[0].frames);
        ASSERT_EQ(samples.size(), info->takes[0].frames * info->channels) << path;
        // Negating happens in int, so a lowest sample of -32768 counts as 32768 and fails the
        // upper limit too.
        const auto [lowest, highest] = std::ranges::minmax(samples);
        EXPECT_THAT(std::max<int>(-lowest, highest), AllOf(Gt(3000), Lt(32767))) << path;
        if (!info->loops) {
            EXPECT_LT(std::abs(samples.back()), 300) << path;
        }
    }
}

TEST(BakedSounds, ASongCarriesItsAnalysis) {
    // The analysis is copied out, because the library read here is gone at the end of the
    // statement.
    const SongAnalysis song = SoundLibrary::Read(Application::BuildDir() / "sounds").Find("Music/Title")->analysis;
    EXPECT_NEAR(song.energy.size(), song.duration * SongAnalysis::ENVELOPE_RATE, 1);
    EXPECT_NEAR(song.spectrum.size() / SongAnalysis::SPECTRUM_BANDS, song.duration * SongAnalysis::SPECTRUM_RATE, 1);
    ASSERT_THAT(song.kicks, AllOf(Not(IsEmpty()), SizeIs(song.kickStrength.size())));

    // The score's kicks must line up with the lows that were measured in the sound.
    double atKicks = 0, justBefore = 0;
    for (float kick : song.kicks) {
        const auto sample = static_cast<size_t>(kick * SongAnalysis::ENVELOPE_RATE);
        atKicks += song.bass[sample + 1];
        justBefore += song.bass[sample - 1];
    }
    EXPECT_GT(atKicks, 1.5 * justBefore);
}

} // namespace
} // namespace pimlet::baker
