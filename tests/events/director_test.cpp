/*
 * Tests when concerts take place, what they play and how the server's director leads its clients.
 * The schedule and the playlist are plain functions, called directly. The director tests give a
 * server and a client each their own stage, then compare states after letting engine time pass.
 * The last test plays a whole scene by the clock, in a time zone that is half an hour off.
 */
#include <set>

#include "engine/animation/animator.h"
#include "engine/canvas/label.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"
#include "events/concert/stage_manager.h"
#include "events/concert/stage_manager_v2.h"
#include "events/peers.h"

namespace pimlet {
namespace {

using namespace testing;
using State = StageManagerV2::State;

TEST(ConcertSchedule, TheNextConcertIsAtTheNextHalfHour) {
    const auto next = [](int minute, int second) {
        return NextConcertAfter(DateTime::From({2026, 5, 1, 10, minute, second})).Format("HH:mm:ss");
    };
    EXPECT_EQ(next(17, 45), "10:30:45");
    EXPECT_EQ(next(30, 10), "11:00:10");
    EXPECT_EQ(next(0, 20), "10:30:20");
    EXPECT_EQ(ToTicks(DateTime::From({2000, 1, 1})), 630'822'816'000'000'000);
    EXPECT_EQ(FromTicks(630'822'816'000'000'000).Format("yyyy-MM-dd HH:mm:ss"), "2000-01-01 00:00:00");
}

TEST(ConcertSchedule, APlaylistNeverRepeatsASongHoweverFewThereAre) {
    // The fixed seed makes every run draw the same playlists, so the tolerance on the bonus count
    // cannot fail by chance.
    Random random(1);
    int bonuses = 0;
    for (int draw = 0; draw < 1000; ++draw) {
        const auto playlist = DrawPlaylist(4, 3, 0.35f, random);
        const bool hasBonus = playlist.back() == BONUS_MUSIC_INDEX;
        // A repeated song would shrink the set below 3, or below 4 with the bonus, which comes
        // last.
        ASSERT_EQ(std::set(playlist.begin(), playlist.end()).size(), hasBonus ? 4u : 3u);
        bonuses += hasBonus;
    }
    EXPECT_NEAR(bonuses, 350, 50);
    // Three songs are wanted but only two exist, so the list gets shorter instead of repeating
    // one.
    EXPECT_THAT(DrawPlaylist(2, 3, 0, random), UnorderedElementsAre(0, 1));
}

class DirectorTest : public PeersTest {
protected:
    // The doubled braces are fmt's way to write single ones. All songs share one event and differ
    // only in name, so tests tell them apart by Name.
    static std::string Stage(int songs) {
        std::string list;
        for (int i = 0; i < songs; ++i) list += fmt::format("{{name: Song{}, event: Concert/SugarRush}},", i);
        return "{name: Stage, components: {StageManagerV2: {musicSource: ., concertMusics: [" + list + "]}}}";
    }
    static StageManagerV2& Director(SceneObject& peer) { return *peer.GetInChildren<StageManagerV2>(); }
};

TEST_F(DirectorTest, NoSongsMakeNoConcert) {
    StageManagerV2& server = Director(StartServer(Stage(0)));
    EXPECT_TRUE(server.DebugRestartConcert(""));
    m_engine.Advance(2);
    EXPECT_EQ(server.CurrentState(), State::NONE);
}

TEST_F(DirectorTest, AClientIgnoresASongThatItDoesNotHave) {
    StageManagerV2& server = Director(StartServer(Stage(2)));
    server.StartSong(0);
    const StageManagerV2& client = Director(Join(Stage(1)));
    // Index 1 is beyond the client's list of one, so it must warn and keep the song it has.
    server.StartSong(1);
    m_engine.Advance(0.5);
    EXPECT_EQ(client.CurrentMusic()->Name, "Song0");
    EXPECT_THAT(m_engine.TakeLog(LogLevel::Warning), Contains(HasSubstr("song 1")));
}

TEST_F(DirectorTest, OneWhoJoinsInAPauseWaitsForTheNextSong) {
    StageManagerV2& server = Director(StartServer(Stage(2)));
    // The offset lies beyond the end of the song, so the server soon goes into the pause without
    // the test playing it all.
    server.StartSong(0, 600'000);
    m_engine.Advance(1.1);
    ASSERT_EQ(server.CurrentState(), State::PAUSE);
    EXPECT_FALSE(server.DebugRestartConcert(""));
    const StageManagerV2& client = Director(Join(Stage(2)));
    EXPECT_EQ(client.CurrentState(), State::NONE);
    m_engine.Advance(3);
    EXPECT_EQ(client.CurrentState(), State::PLAYING_MUSIC);
    EXPECT_NEAR(client.TimelinePosition(), server.TimelinePosition(), 70);
}

TEST(QuarterHourStage, KeepsItsSlotsByUtcInAHalfHourZone) {
    TestEngine engine(GameInstallers(), {});
    // Local time is 17:31, within the event that began at 12:00 UTC.
    engine.time.utcOffsetSeconds = 5 * SECONDS_PER_HOUR + 30 * SECONDS_PER_MINUTE; // it is 12:01 UTC
    SceneLoader::Load("bandstand");
    engine.Step(2);
    NetworkManager::Instance()->StartHost();
    const Label& sign = *Scene::FindObject("Sign")->Get<Label>();
    const Animator& dancer = *Scene::FindObject("Tabbo")->Get<Animator>();
    // Goes in quarter-second frames, as one long step would give the scene only a single update.
    const auto skip = [&](double seconds) {
        for (; seconds > 0; seconds -= 0.25) engine.Step(1, 0.25);
    };

    skip(2);
    EXPECT_EQ(sign.Text(), "Event in progress");
    EXPECT_TRUE(dancer.GetBool("Dance"));
    skip(120);
    // This is the minute of the hour in UTC, 12:15, while the sign shows the same moment as 17:45
    // local time.
    EXPECT_EQ(Scene::Find<StageManager>()->GetMinutesForNextConcert(), 15);
    EXPECT_EQ(sign.Text(), "Next event at 17:45");
    EXPECT_FALSE(dancer.GetBool("Dance"));
    // Together the skips make 847 seconds, which takes the clock from 12:01 to just past 12:15
    // UTC.
    skip(12 * SECONDS_PER_MINUTE + 5);
    EXPECT_EQ(sign.Text(), "Event in progress");
}

} // namespace
} // namespace pimlet
