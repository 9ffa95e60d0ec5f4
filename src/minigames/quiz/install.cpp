/*
 * Registers the quiz components and tells the HUD when the local player is in a quiz. It should
 * run once, because each call appends another hook.
 */
#include "minigames/quiz/install.h"

#include "engine/content/setup.h"
#include "engine/scene/scene.h"
#include "minigames/quiz/quiz_mini_game_manager.h"
#include "minigames/quiz/quiz_mini_game_trigger.h"
#include "minigames/quiz/show/quiz_arena_fx.h"
#include "minigames/quiz/show/quiz_big_screen.h"
#include "minigames/quiz/show/quiz_cues.h"
#include "minigames/quiz/show/quiz_join_pad.h"
#include "minigames/quiz/show/quiz_platform.h"
#include "minigames/quiz/show/ui_quiz_mini_game.h"
#include "ui/hud/hud_hooks.h"

namespace pimlet {

void InstallQuiz(Setup& setup) {
    setup.Components<QuizMiniGameManager, QuizMiniGameTrigger>();
    setup.Components<QuizArenaFX, QuizBigScreen, QuizCues, QuizJoinPad, QuizPlatform, UIQuizMiniGame>();
    // The managers are looked up at each query, so the hook holds no pointer that a scene change
    // could leave dangling.
    HudHooks::Get().isInMiniGame.push_back([] {
        return std::ranges::any_of(Scene::FindAll<QuizMiniGameManager>(), &QuizMiniGameManager::IsLocalPlayerInGame);
    });
}

} // namespace pimlet
