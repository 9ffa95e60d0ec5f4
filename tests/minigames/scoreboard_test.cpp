/*
 * Checks which level of detail the mini-game board takes at a camera distance, and which texts it
 * then shows. The fixture builds a small scene, and its tests move the camera, let the engine run
 * and read back the level or the labels. The time format is tested apart, without a scene.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "core/localization/l10n.h"
#include "engine/canvas/label.h"
#include "engine/scene/scene.h"
#include "minigames/scoreboard/mini_game_board_view.h"
#include "minigames/scoreboard/mini_game_texts.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;
using Lod = MiniGameBoardView::Lod;

// The minimum of 2 players is what the expected "0/2" and "Players needed: 2" come from.
constexpr auto HALL = R"(
- {name: Camera, at: [0, 4, -10], components: {Camera: {}}}
- {name: Quiz, components: {QuizMiniGameManager: {minPlayerCount: 2}}}
- {use: Scoreboard, set: {Display: {components: {UIQuizMiniGame: {view: ., manager: Quiz}}}}}
)";

class ScoreboardTest : public Test {
protected:
    // Time has to pass after the move before the board's level is read.
    Lod SeenFrom(float distance) {
        m_camera.SetPosition({0, 4, -distance});
        m_engine.Advance(0.3);
        return Scene::Find<MiniGameBoardView>()->CurrentLod();
    }

    std::vector<std::string> Texts() {
        m_engine.Step();
        std::vector<std::string> texts;
        for (const Label* label : Scene::FindObject("Display")->GetAllInChildren<Label>())
            texts.push_back(label->Text());
        return texts;
    }

    // Declared before m_camera, whose initialiser already uses the engine.
    TestEngine m_engine{GameInstallers(), {}};
    SceneObject& m_camera = m_engine.Build(HALL);
};

TEST_F(ScoreboardTest, KeepsItsDetailALittleBeyondWhereItTookItUp) {
    // The order matters, as each step starts from the level before it: 32 is still Near on the way
    // out, while 31 is still Far on the way back. At -5 the camera is behind the board, which
    // hides it however close.
    const std::pair<float, Lod> walk[] = {{25, Lod::Near}, {32, Lod::Near},  {34, Lod::Far},     {31, Lod::Far},
                                          {29, Lod::Near}, {160, Lod::Far},  {166, Lod::Hidden}, {155, Lod::Hidden},
                                          {149, Lod::Far}, {-5, Lod::Hidden}};
    for (const auto& [distance, lod] : walk) EXPECT_EQ(SeenFrom(distance), lod) << distance;
}

TEST_F(ScoreboardTest, ShowsTheMissingPlayersAndCatchesUpWithWhatChangedOutOfSight) {
    EXPECT_THAT(Texts(), IsSupersetOf({"0/2", "Players needed: 2\nStand on the pad to join", "0 / 20", "1",
                                       "Free place", "2", "Free place"}));
    SeenFrom(100);
    EXPECT_THAT(Texts(), IsEmpty());
    // The language changes while no label is shown, so the board must refresh its texts on return.
    L10n::SelectLocale("es");
    SeenFrom(10);
    EXPECT_THAT(Texts(), IsSupersetOf<Matcher<std::string>>({"Plaza libre", StartsWith("Jugadores que faltan: 2")}));
}

TEST(MiniGameTimeText, ReadsAsMinutesAndSeconds) {
    const std::pair<int, const char*> cases[] = {
        {-3, "0:00"}, {9, "0:09"}, {65, "1:05"}, {599, "9:59"}, {600, "10:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(MiniGameTimeText::Mmss(seconds), text);
}

} // namespace
} // namespace pimlet
