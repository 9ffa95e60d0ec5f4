/*
 * Hosts an offline game and checks what joining does with saved progress, the leaderboard entry
 * and the spawned avatar. The fixture builds the managers and a floor. Tests put saves or the skin
 * catalogue in place before calling Join, since those are what joining reads, then let engine time
 * pass before looking at the outcome. Saved keys are the link between one Join and the next within
 * a test.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "avatar/look/skin_manager.h"
#include "avatar/networked_pimlet.h"
#include "core/catalogues/pimlet_skin_database.h"
#include "core/game_manager.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "core/saves/save_utils.h"
#include "engine/net/network_manager.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// An offline game with the town's managers, but no town.
class OfflineJoin : public testing::Test {
protected:
    OfflineJoin() {
        engine.Build(R"(
- include: main/core
- include: main/network
- include: main/avatars
- components: {PimletSpawner: {}}
- {at: [0, -0.5, 0], collider: {box: [200, 1, 200]}}
)");
        engine.Step();
    }

    // Stopping the server first makes a second call in the same test a rejoin. A failed ASSERT
    // here only leaves Join, so the wait is skipped but the calling test carries on.
    void Join(double thenWait = 3) {
        NetworkManager::Instance()->StopServer();
        engine.Step();
        ASSERT_TRUE(NetworkManager::Instance()->StartHost());
        engine.Advance(thenWait);
    }

    static size_t LeaderboardSize() {
        std::vector<LeaderboardManager::CompleteLeaderboardData> rows;
        LeaderboardManager::Instance()->GetAllTimeLeaderboard(rows);
        return rows.size();
    }

    TestEngine engine{GameInstallers(), {.version = "4.3.0"}};
};

TEST_F(OfflineJoin, OnlyARealLeaderboardIdIsSavedAndNeverOverTheOnlineOne) {
    SaveUtils::Save<int16_t>("LEADERBOARD_ID_KEY", 7);
    SaveUtils::Save<std::string>("LEADERBOARD_TOKEN_KEY", "online");
    Join();
    EXPECT_FALSE(SaveUtils::KeyExists("LEADERBOARD_ID_KEY_OFFLINE"));

    // Joining without points has saved no offline id. The first points create entry 0, and the
    // default of -1 tells a missing key apart from that valid id.
    GameManager::LocalPimlet()->AddMiniGamePoints(100);
    engine.Advance(2);
    EXPECT_EQ(SaveUtils::LoadOr<int16_t>("LEADERBOARD_ID_KEY_OFFLINE", -1), 0);
    EXPECT_EQ(SaveUtils::Load<int16_t>("LEADERBOARD_ID_KEY"), 7);
    EXPECT_EQ(SaveUtils::Load<std::string>("LEADERBOARD_TOKEN_KEY"), "online");
}

TEST_F(OfflineJoin, TheRightTokenKeepsAnEntryAndAWrongOneGetsANewOne) {
    SaveUtils::Save("MINIGAME_POINTS_KEY", 100);
    Join();
    Join();
    EXPECT_EQ(LeaderboardSize(), 1u);

    // The second Join kept the single entry. A token that does not match must not claim entry 0,
    // so the player gets entry 1 beside it.
    SaveUtils::Save<std::string>("LEADERBOARD_TOKEN_KEY_OFFLINE", "a guess");
    Join();
    EXPECT_EQ(GameManager::LocalPimlet()->LeaderboardId(), 1);
    EXPECT_EQ(LeaderboardSize(), 2u);
}

TEST_F(OfflineJoin, AnEntryMadeWhileTheListIsOnItsWayIsKept) {
    // The list is asked for after a second.
    for (double moment = 0.9; moment < 1.3; moment += TestEngine::FRAME) {
        // Without these two saves each round joins as a newcomer, so the entry comes from the
        // points added at that moment. The loop shifts the moment frame by frame across the
        // request.
        SaveUtils::DeleteKey("MINIGAME_POINTS_KEY");
        SaveUtils::DeleteKey("LEADERBOARD_TOKEN_KEY_OFFLINE");
        Join(moment);
        GameManager::LocalPimlet()->AddMiniGamePoints(100);
        engine.Advance(0.5);
        const auto token = SaveUtils::Load<std::string>("LEADERBOARD_TOKEN_KEY_OFFLINE");
        EXPECT_TRUE(LeaderboardManager::Instance()->IsEntryOwnedBy(GameManager::LocalPimlet()->LeaderboardId(), token));
    }
}

TEST_F(OfflineJoin, PointsStartFromTheSavedProgressAndStopAtTheCap) {
    SaveUtils::Save("MINIGAME_POINTS_KEY", 79);
    SaveUtils::Save("PLAY_TIME_KEY", 7245.5f);
    Join();
    NetworkedPimlet& pimlet = *GameManager::LocalPimlet();
    // 7245.5 seconds hold 120 full minutes, and 79 + 120 = 199, so play time counts a point a
    // minute with the remainder dropped.
    EXPECT_EQ(pimlet.AchievementPoints(), 199);
    EXPECT_EQ(pimlet.CurrentRank(), Rank::SILVER);

    // The first addition already passes the cap (199 + 30000), and the second checks that points
    // stay there instead of growing or wrapping.
    for (int time = 0; time < 2; ++time) pimlet.AddMiniGamePoints(30000);
    engine.Advance(2);
    EXPECT_EQ(pimlet.AchievementPoints(), 30000);
    EXPECT_EQ(NetworkedPimlet::LoadSavedRank(), Rank::DIAMOND);
}

TEST_F(OfflineJoin, AnEmptySkinCatalogueSpawnsNobody) {
    // The catalogue is emptied in place, and before Join, because the spawn during joining picks
    // from it.
    const_cast<PimletSkinDatabase&>(*SkinManager::Database()) = {};
    Join();
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("no skin to spawn")));
    EXPECT_EQ(NetworkedPimlet::HumanPlayerCount(), 0);
}

} // namespace
} // namespace pimlet
