/*
 * Turns a disconnect reason or a newer version into a title and a description, and opens a window
 * with them. An unreachable server has a window of its own, and everything else shares the general
 * one through OpenGeneral. While either window is open, OnUpdate holds a request with the
 * GameManager that keeps the cursor free, and it takes the request back when both are closed.
 */
#include "ui/overlays/ui_modals.h"

#include "core/connection/disconnect_reason.h"
#include "core/game_manager.h"
#include "core/launch_options.h"
#include "core/localization/l10n.h"
#include "engine/base/application.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

// What a server sent is shown as it is, never as markup: the windows' labels have rich text off.
std::string Text(std::string_view key, std::string_view argument = {}) {
    // With no argument the placeholder is replaced by nothing, and a text without one stays as it
    // is.
    return ReplaceAll(L10n::Get(L10n::UI, key), "{0}", argument);
}

// A server may send more than the window was made for.
std::string Postscript(std::string_view key, const std::string& detail) {
    // An empty detail leaves out the whole paragraph, its blank line included, so no label stands
    // without a value.
    return detail.empty() ? "" : "\n\n" + Text(key, ShortenUtf16(detail, MAX_DISCONNECT_DETAIL_LENGTH));
}

} // namespace

UIModals::Texts UIModals::GetTexts(DisconnectReason reason, const std::string& detail) {
    switch (reason) {
        case DisconnectReason::ServerRestarting: return {Text("modal.restarting_title"), Text("modal.restarting")};
        case DisconnectReason::SettingsDiffer:
            return {Text("modal.settings_differ_title"), Text("modal.settings_differ", detail)};
        case DisconnectReason::TooManyConnections:
            return {Text("modal.too_many_connections_title"), Text("modal.too_many_connections")};
        case DisconnectReason::Kicked:
            return {Text("modal.kicked_title"), Text("modal.kicked") + Postscript("modal.kicked_reason", detail)};
        case DisconnectReason::VersionTooOld:
            return {Text("modal.update_required_title"), Text("modal.update_required", Application::Version()) +
                                                             Postscript("modal.update_required_min", detail)};
        // A reason without a case of its own gets the general words, and its detail is not shown.
        default: return {Text("modal.disconnected_title"), Text("modal.disconnected")};
    }
}

void UIModals::Describe(Fields& fields) {
    fields.Required("disconnectedWindow", m_disconnectedWindow).Required("serverOfflineWindow", m_serverOfflineWindow);
}

void UIModals::OpenDisconnected(DisconnectReason reason, const std::string& detail) {
    // Goes past OpenGeneral, so this window opens even while the shared one is showing.
    if (reason == DisconnectReason::ServerUnreachable) return OpenServerOffline();
    OpenGeneral(GetTexts(reason, detail));
}

void UIModals::OpenUpdateAvailable(const std::string& latestVersion) {
    // Text fills {0} with the running version and the outer call fills {1} with the latest: "{0}
    // is old, get {1}" with 1.2 and 1.3 gives "1.2 is old, get 1.3".
    const std::string news = ReplaceAll(Text("modal.update_available", Application::Version()), "{1}", latestVersion);
    // With no download link set, the notice ends after the news.
    OpenGeneral({Text("modal.update_available_title"),
                 news + Postscript("modal.update_available_download", LaunchOptions::Current().links.download)});
}

void UIModals::OpenServerOffline() {
    m_serverOfflineWindow->Open();
}

bool UIModals::IsDisconnectedOpen() const {
    return m_disconnectedWindow->IsOpen();
}

void UIModals::BringToFront() {
    m_serverOfflineWindow->Object().MoveToLastSibling();
    // Moved last, so it ends up after the offline window among the siblings.
    m_disconnectedWindow->Object().MoveToLastSibling();
}

// The update notice can open over the HUD, or just before it, where a captured mouse could not reach its button.
void UIModals::OnUpdate() {
    if (!GameManager::IsInstanced()) return;
    GameManager& game = *GameManager::Instance();
    const bool open = IsDisconnectedOpen() || m_serverOfflineWindow->IsOpen();
    // The flag pairs each request with one removal. If the cursor is locked although the request
    // is held, the request is dropped here and made anew just below, in the same frame.
    if (m_holdsCursor && (!open || game.IsCursorLocked())) {
        game.RemoveCursorLock(this);
        m_holdsCursor = false;
    }
    if (open && !m_holdsCursor) {
        game.AddCursorLock(false, this);
        m_holdsCursor = true;
    }
}

void UIModals::OpenGeneral(Texts texts) {
    // Checked before the texts are set, or a later message would change the words of the window
    // being read.
    if (IsDisconnectedOpen()) return;
    m_disconnectedWindow->SetTitle(std::move(texts.title));
    m_disconnectedWindow->SetDescription(std::move(texts.description));
    m_disconnectedWindow->Open();
}

} // namespace pimlet
