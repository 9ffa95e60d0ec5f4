/*
 * Posts a chat line to a new player whose game runs in English while the system prefers a language
 * that has a hint. OnClientStarted connects ShowHint to the game manager's OnOwnedPimletInit, and
 * ShowHint disconnects itself as it runs, so one client start gives at most one hint. The handler
 * is connected and removed under one shared token, s_subscription.
 */
#include "core/localization/opt_in_language_hint.h"

#include "avatar/progress/saved_progress.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/localization/string_tables.h"
#include "core/localization/system_locale_selector_skipping_opt_in.h"
#include "core/saves/save_utils.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr std::string_view MESSAGE_FR =
    "Astuce : le jeu est disponible en français ! Ouvre le menu pause, puis « Settings » > « Visuals » > « LANGUAGE » "
    "pour passer en français.";
constexpr std::string_view MESSAGE_ES =
    "Consejo: ¡el juego está disponible en español! Abre el menú de pausa y ve a “Settings” > “Visuals” > “LANGUAGE” "
    "para cambiar a español.";
constexpr std::string_view MESSAGE_PT_BR =
    "Dica: o jogo está disponível em português! Abra o menu de pausa e vá em “Settings” > “Visuals” > “LANGUAGE” para "
    "mudar para português.";

ProcessWide<Tracked> s_subscription;

void Unsubscribe() {
    if (GameManager::IsInstanced()) GameManager::Instance()->OnOwnedPimletInit.Disconnect(&*s_subscription);
}

void ShowHint(NetworkedPimlet&) {
    // Comes before the checks, so that the handler is gone even when no hint is posted.
    Unsubscribe();
    if (L10n::LocaleCode() != StringTables::ENGLISH) return;
    const auto locale = SystemLocaleSelectorSkippingOptIn::GetSystemLocale(StringTables::LOCALES);
    // GetMessage has no text for en or ja, so those systems get no hint although their locale is
    // found.
    if (const auto message = OptInLanguageHint::GetMessage(locale.value_or(""))) UIChatLog::Post(*message);
}

} // namespace

void OptInLanguageHint::OnClientStarted() {
    // Drops what an earlier start may have left connected, so two starts in a row leave one
    // handler.
    Unsubscribe();
    // A saved play time marks somebody who has played before.
    if (SaveUtils::KeyExists(SavedProgress::PLAY_TIME_KEY) || !GameManager::Instance()) return;
    GameManager::Instance()->OnOwnedPimletInit.Connect(&*s_subscription, &ShowHint);
}

void OptInLanguageHint::OnClientStopped() {
    Unsubscribe();
}

std::optional<std::string_view> OptInLanguageHint::GetMessage(std::string_view code) {
    if (code == "fr") return MESSAGE_FR;
    if (code == "es") return MESSAGE_ES;
    if (code == "pt-BR") return MESSAGE_PT_BR;
    return std::nullopt;
}

} // namespace pimlet
