/*
 * Hands Setup the core component types, the reader of the "localized" shorthand and the static
 * functions to run at start-up, each with its phase. The focus handler is the exception: it is
 * connected directly, while this function runs.
 */
#include "core/install.h"

#include "core/connection/check_game_version.h"
#include "core/connection/client_connection_monitor.h"
#include "core/connection/dedicated_server_starter.h"
#include "core/connection/game_version_authenticator.h"
#include "core/connection/network_auto_enabler.h"
#include "core/connection/sync_tick_rate.h"
#include "core/game_loader.h"
#include "core/game_manager.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "core/localization/language_selector.h"
#include "core/localization/localized_modal_window.h"
#include "core/localization/localized_selector_items.h"
#include "core/localization/localized_text.h"
#include "core/mobile_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "core/presence/rich_presence_zone.h"
#include "core/progress_manager.h"
#include "core/saves/save_file.h"
#include "core/saves/save_lock.h"
#include "core/unfocused_input_blocker.h"
#include "engine/base/application.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallCore(Setup& setup) {
    setup.Components<GameLoader, GameManager, MobileManager, ProgressManager>();
    setup.Components<RichPresenceManager, RichPresenceZone>();
    setup.Components<LanguageSelector, LocalizedModalWindow, LocalizedSelectorItems, LocalizedText>();
    setup.Shorthand("localized", &LocalizedText::ReadShorthand);
    setup.Components<GameVersionAuthenticator, DedicatedServerStarter, SyncTickRate, NetworkAutoEnabler>();
    setup.Components<CheckGameVersion, ClientConnectionMonitor, LeaderboardManager>();

    // The phase, not the place in this list, says when a step runs: the two save steps belong to
    // the earliest one, the language and input steps to the one before the scene.
    setup.At(StartupPhase::Earliest, &SaveFile::InitStatic);
    setup.At(StartupPhase::Earliest, &SaveLock::Init);
    setup.At(StartupPhase::BeforeScene, &L10n::Initialize);
    setup.At(StartupPhase::BeforeScene, &UnfocusedInputBlocker::OnInputSystemReady);
    // The handler is given without an object, so null stands where a component would pass itself.
    Application::FocusChanged().Connect(nullptr, &UnfocusedInputBlocker::OnAppFocusChanged);
}

} // namespace pimlet
