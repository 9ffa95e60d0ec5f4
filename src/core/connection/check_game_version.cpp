/*
 * Runs the version check between client and server after the handshake. Once the owned Pimlet is
 * ready, the client either acts on the handshake's verdict or sends its version numbers; the
 * server judges them and answers that one client, which then shows advice or disconnects.
 */
#include "core/connection/check_game_version.h"

#include "chat/ui_chat_log.h"
#include "core/connection/disconnect_info.h"
#include "core/connection/game_version_authenticator.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void CheckGameVersion::ShowUpdateWarning() {
    UIChatLog::Post(L10n::Get(L10n::UI, "chat.update_game"));
}

void CheckGameVersion::OnStartServer() {
    m_authenticator = dynamic_cast<GameVersionAuthenticator*>(Network().Server().GetAuthenticator());
    if (!m_authenticator) {
        Log::Error("[Version] No GameVersionAuthenticator on the NetworkManager: versions are not checked");
        return;
    }
    Log::Info("[Version] Current version {}, min warning {}, min {}", GameVersion::Current().ToString(),
              m_authenticator->MinVersionWarning().ToString(), m_authenticator->MinVersion().ToString());
}

void CheckGameVersion::Judge(Connection& sender, uint8_t major, uint8_t minor, uint8_t patch) {
    const GameVersion version{major, minor, patch};
    // Without an authenticator there are no limits to compare with, so the client is told it is up
    // to date and may stay.
    CheckVersionAnswer_ClientRpc(sender,
                                 m_authenticator ? m_authenticator->Evaluate(version) : VersionStatus::UpToDate);
}

void CheckGameVersion::OnStartClient() {
    if (GameManager* game = GameManager::Instance()) {
        game->OnOwnedPimletInit.Connect(this, [this](NetworkedPimlet&) { OnOwnedPimletInit(); });
    }
}

void CheckGameVersion::OnStopClient() {
    if (GameManager::IsInstanced()) GameManager::Instance()->OnOwnedPimletInit.Disconnect(this);
}

void CheckGameVersion::OnOwnedPimletInit() {
    // Asks the server only when the handshake left no answer. Otherwise just the advice to update
    // remains to be shown, as a chat line.
    if (!GameVersionAuthenticator::ClientAnswered()) {
        const GameVersion version = GameVersion::Current();
        CheckVersion_ServerRpc(version.Major, version.Minor, version.Patch);
    } else if (GameVersionAuthenticator::ClientStatus() == VersionStatus::UpdateRecommended) {
        ShowUpdateWarning();
    }
}

void CheckGameVersion::OnAnswer(VersionStatus answer) {
    if (answer == VersionStatus::UpToDate) return;
    if (answer == VersionStatus::UpdateRecommended) {
        Log::Warning("[Version] Version not up to date. Can still play");
        return ShowUpdateWarning();
    }
    Log::Error("[Version] Version not up to date. Required to update");
    // The reason must be pending before the client stops, because ClientConnectionMonitor reads it
    // when the connection ends. Set later, the player would be told the connection was lost.
    DisconnectInfo::SetPending(DisconnectReason::VersionTooOld);
    Network().StopClient();
}

} // namespace pimlet
