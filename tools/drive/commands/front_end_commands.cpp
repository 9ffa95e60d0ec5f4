// The way from the title screen into the town.

#include "avatar/networked_pimlet.h"
#include "avatar/world/tutorial/tutorial_area.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "drive/session.h"
#include "engine/base/application.h"
#include "engine/base/enum_names.h"
#include "engine/base/process_wide.h"
#include "engine/input/input.h"
#include "ui/overlays/screen_fader.h"
#include "ui/ui_manager.h"

namespace pimlet::drive {
namespace {

// Safe to poll from the first frame on: with no UI manager yet, or no page up, it falls back to
// the last string instead of following a null pointer.
std::string_view CurrentPageName() {
    const UIPage* page = UIManager::IsInstanced() ? UIManager::Instance()->CurrentPage() : nullptr;
    return page ? EnumName(page->Id()) : "";
}

// Nearly every script starts with an empty save, and has business in the town.
ProcessWide<bool> s_keepsTutorial;

// The order matters. Loading has to be over before the scene is searched for the tutorial, and the
// tutorial goes before the title screen is left. Enter is pressed on the title page alone, so this
// also works when the main menu is already up.
void GoToMainMenu(Session& session) {
    session.Run("wait-loaded");
    if (auto* tutorial = Scene::Find<TutorialArea>(); tutorial && !*s_keepsTutorial) tutorial->Destroy();
    if (CurrentPageName() == "TITLE") session.Run("press Enter");
    session.Run("wait-page MAIN_MENU");
}

void Join(Session& session, Arguments& arguments) {
    GoToMainMenu(session);
    session.Run("click Play");
    // Without a name the field is left as it is, and the player joins under whatever it holds.
    if (!arguments.Empty()) {
        session.Run("click NameField");
        // Selecting the old name first makes the typed one replace it rather than follow it.
        session.Run("press Ctrl+A");
        // Posting the text directly keeps the name from being read as part of a command line a
        // second time.
        Input::Post(input_event::Text{arguments.Rest()});
        session.Step();
    }
    session.Run("click Join");
    session.Run("wait-joined");
}

void WaitJoined(Session& session, Arguments&) {
    // The HUD page alone is not enough: the avatar must exist and the fade must be over too. The
    // fader comes last, so it isn't asked for before the other two hold.
    session.WaitUntil("the avatar to stand in the world", [] {
        return CurrentPageName() == "HUD" && GameManager::LocalPimlet() && !ScreenFader::Instance()->IsFading();
    });
}

const Command CLOSE_WINDOW("close-window", "", "asks the game to quit, as closing its window does, and plays it out",
                           [](Session& session, Arguments&) {
                               Application::Quit();
                               // The loop has no exit of its own. It goes on playing frames while
                               // the game shuts down, and is left only from within Step.
                               for (;;) session.Step();
                           });

const Command MENU("menu", "", "skips the title screen", [](Session& session, Arguments&) { GoToMainMenu(session); });

const Command JOIN("join", "[NAME]", "clicks through the menus until the avatar stands in the world", &Join);

// It must come before `menu` or `join`, which read the flag when they reach the tutorial. Nothing
// here sets it back.
const Command KEEP_TUTORIAL("keep-tutorial", "",
                            "lets a new player start in the tutorial, which menu and join would skip",
                            [](Session&, Arguments&) { *s_keepsTutorial = true; });

const Command WAIT_JOINED("wait-joined", "", "waits for the HUD and the avatar", &WaitJoined);

const Command PAGE("page", "", "prints the page on top: TITLE, MAIN_MENU, HUD...",
                   [](Session& session, Arguments&) { session.Print("{}", CurrentPageName()); });

const Command WAIT_PAGE("wait-page", "PAGE", "waits until that page is on top",
                        [](Session& session, Arguments& arguments) {
                            const std::string page = arguments.Word();
                            // The name is compared letter by letter and not checked beforehand, so
                            // a misspelt or lower-case page never matches and the wait goes on.
                            session.WaitUntil(page, [&] { return CurrentPageName() == page; });
                        });

const Command LANGUAGE("language", "CODE", "switches to en, ja, fr, es or pt-BR",
                       [](Session& session, Arguments& arguments) {
                           L10n::SelectLocale(arguments.Word());
                           session.Step();
                       });

} // namespace
} // namespace pimlet::drive
