/*
 * Drives a UIManager through page changes in a small test scene and compares the pages found there
 * with what the stack should show. Show lets each change finish, while the tests that call the
 * manager directly look at a change half done. Time moves only when a test steps or advances the
 * engine, so pages, fades and gamepad selection can be caught at a chosen moment. The last test
 * needs no pages and checks the links between buttons alone.
 */
#include <gmock/gmock.h>

#include "core/connection/disconnect_reason.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/install.h"
#include "engine/input/input.h"
#include "engine/input/install.h"
#include "support/test_engine.h"
#include "ui/install.h"
#include "ui/overlays/screen_fader.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

using enum PageId;
using testing::ElementsAre;
using testing::HasSubstr;

// Claims to play a hide of its own but drops the callback, so the manager never hears that the
// hide has ended and has to fall back on its timeout.
struct StuckPage : UIPage {
    bool PlayCodeHide(std::function<void()>) override { return true; }
};

// The default is the first Button found below the page, which for PAUSE is Resume.
struct ButtonPage : UIPage {
    Control* GamepadDefaultSelection() const override { return Object().GetInChildren<Button>(); }
};

// Makes both page types known to the engine, so that the scene text can name them as components.
void InstallTestPages(Setup& setup) {
    setup.Components<StuckPage, ButtonPage>();
}

class PageStack : public testing::Test {
protected:
    // The scene is built by the member initialisers below, and this gives it a first frame before
    // a test begins.
    PageStack() { engine.Step(); }

    // Half a second after each page lets its animation end. A test that wants to catch a change
    // under way calls the manager itself.
    void Show(std::initializer_list<PageId> pages) {
        for (PageId page : pages) {
            ui.ShowPage(page);
            engine.Advance(0.5);
        }
    }

    // Asks the scene and not the manager, so a page that is still being hidden counts as shown.
    std::vector<PageId> Shown() const {
        std::vector<PageId> shown;
        for (UIPage* page : Scene::FindAll<UIPage>()) shown.push_back(page->Id());
        return shown;
    }

    // Must be declared before ui, whose initialiser builds the scene in this engine.
    TestEngine engine{{InstallInput, InstallCanvas, InstallUi, InstallTestPages}, {}};
    UIManager& ui = *engine
                         .Build(R"(
        - canvas: {}
          components:
            UIManager:
              defaultPageId: MAIN_MENU
              pages:
                - {id: MAIN_MENU, page: {components: {PageAnimator: {}, UIPage: {animator: .}}}}
                - {id: HUD, page: {components: {UIPage: {}}}}
                - id: PAUSE
                  page:
                    components: {PageAnimator: {}, ButtonPage: {animator: .}}
                    children: [{name: Resume, use: Button}, {name: Options, use: Button}]
                - {id: SETTINGS, page: {components: {UIPage: {}}}}
                - {id: MAIL, page: {components: {StuckPage: {}}}}
    )")
                         .Get<UIManager>();
};

TEST_F(PageStack, OverlayPagesCoverOnlyTheHudWithoutHidingIt) {
    Show({HUD});
    EXPECT_FALSE(UIManager::IsGameplayInputBlocked());
    Show({PAUSE});
    EXPECT_THAT(Shown(), ElementsAre(HUD, PAUSE));
    EXPECT_TRUE(UIManager::IsGameplayInputBlocked());
    Show({SETTINGS});
    EXPECT_THAT(Shown(), ElementsAre(HUD, SETTINGS));

    // With HUD, PAUSE and SETTINGS stacked, the first call takes SETTINGS and the second starts
    // hiding PAUSE. If the third counted as well, the HUD would be gone after the wait.
    ui.PopCurrentPage();
    ui.PopCurrentPage();
    ui.PopCurrentPage(); // the pause page is still on its way out
    // The buttons must stop working as soon as the hide begins, not when the animation ends.
    EXPECT_FALSE(Scene::Find<Button>()->IsUsable());
    engine.Advance(0.5);
    EXPECT_THAT(Shown(), ElementsAre(HUD));
    EXPECT_FALSE(UIManager::IsGameplayInputBlocked());

    ui.ShowPage(HUD);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Trying to show an already shown page"));
    // No time passes before the check: the HUD has no animator and leaves at once.
    ui.ShowPage(PAUSE, {.popPrevious = true});
    EXPECT_THAT(Shown(), ElementsAre(PAUSE));
}

TEST_F(PageStack, AHideThatNeverEndsIsForcedEvenWhileTimeStandsStill) {
    Show({MAIL});
    // Advance still moves real time on. The hide limit has to be measured in that, or a paused
    // game would wait on MAIL for good.
    Clock::SetTimeScale(0);
    ui.ShowPage(HUD);
    // Stops just short of the 3 second limit; the next 0.2 goes past it, to 3.1. Until then the
    // HUD waits for MAIL to leave.
    engine.Advance(2.9);
    EXPECT_THAT(Shown(), ElementsAre(MAIL));
    engine.Advance(0.2);
    EXPECT_THAT(Shown(), ElementsAre(HUD));
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("'MAIL' timed out after 3s")));
}

TEST_F(PageStack, GoingBackToTheMainMenuCancelsWhateverWasUnderWay) {
    // Each leaves something unfinished: leaving the menu, a pop, one page covering another, and a
    // page change behind a fade.
    const std::function<void()> transitions[] = {
        [&] { ui.ShowPage(HUD); },
        [&] {
            Show({HUD, PAUSE}), ui.PopCurrentPage();
        },
        [&] {
            Show({HUD, PAUSE}), ui.ShowPage(SETTINGS);
        },
        [&] { Show({HUD}), ui.ShowPage(PAUSE, {.useFade = true}); },
    };
    for (const auto& begin : transitions) {
        begin();
        // Three frames get the change going without letting it finish.
        engine.Step(3);
        ui.GoBackToMainMenu(DisconnectReason::None);
        engine.Advance(1);
        EXPECT_THAT(Shown(), ElementsAre(MAIN_MENU));
        // A cancelled fade that stayed black would cover the menu.
        EXPECT_FALSE(ScreenFader::Instance()->IsBlack());
    }
    // After four interrupted changes an ordinary one must still work, with no input block left
    // behind.
    Show({HUD});
    EXPECT_FALSE(UIManager::IsGameplayInputBlocked());
}

TEST_F(PageStack, AGamepadFindsItsControlAgainOnAPageThatWasCovered) {
    Show({HUD, PAUSE});
    EXPECT_EQ(CanvasEvents::Selected(), nullptr);
    // Nothing is selected until the pad is used; this press is what brings in the page's default.
    Input::Post(input_event::Button{PadButton::North, true});
    engine.Step();
    EXPECT_EQ(CanvasEvents::Selected()->Object().Name(), "Resume");

    // Picks a button other than the default, so that coming back to Options can't be mistaken for
    // a fresh start on Resume.
    Scene::FindObject("Options")->Get<Button>()->Select();
    engine.Step();
    Show({SETTINGS});
    ui.PopCurrentPage();
    engine.Step();
    EXPECT_EQ(CanvasEvents::Selected()->Object().Name(), "Options");
}

TEST_F(PageStack, GamepadLinksPassOverInactiveButtons) {
    // In each line the buttons 0 and 2 are active and 1 and 3 are not, so links should join 0 and
    // 2 directly.
    std::vector<Ref<Button>> column, row, above;
    for (bool active : {true, false, true, false}) {
        for (auto* line : {&column, &row, &above}) {
            line->emplace_back(engine.Build(fmt::format("- {{use: Button, active: {}}}", active)).Get<Button>());
        }
    }
    // Links the column first, then joins the rows to its ends: row hangs below column[2], the last
    // active button, and above sits over column[0], the first.
    UIGamepad::SetVerticalNavigation(column);
    UIGamepad::SetRowNavigationBelow(row, column);
    UIGamepad::SetRowNavigationAbove(above, column);
    EXPECT_EQ(column[0]->navigation.down.Get(), column[2].Get());
    EXPECT_EQ(column[0]->navigation.up.Get(), above[0].Get());
    EXPECT_EQ(above[0]->navigation.right.Get(), above[2].Get());
    // Both active buttons of a row lead to the same end of the column, while the column leads back
    // to the row's first. The outer ends stay empty, so nothing wraps round.
    EXPECT_EQ(above[2]->navigation.down.Get(), column[0].Get());
    EXPECT_FALSE(above[2]->navigation.up);
    EXPECT_EQ(column[2]->navigation.up.Get(), column[0].Get());
    EXPECT_EQ(column[2]->navigation.down.Get(), row[0].Get());
    EXPECT_EQ(row[0]->navigation.right.Get(), row[2].Get());
    EXPECT_EQ(row[2]->navigation.up.Get(), column[2].Get());
    EXPECT_FALSE(row[2]->navigation.right);
}

} // namespace
} // namespace pimlet
