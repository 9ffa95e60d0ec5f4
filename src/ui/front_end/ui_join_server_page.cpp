/*
 * Runs a connection attempt once the page has animated in, then leaves for the HUD or the main
 * menu. TryToConnectToServer either starts an in-process host, whose answer is there at once, or
 * waits in ConnectOnline for the client's signals. The signal handlers and the wait share
 * m_isConnected. Success leads through the fade to StartPlaying and failure to GiveUp, where
 * StartPlaying also ends if the client has stopped meanwhile.
 */
#include "ui/front_end/ui_join_server_page.h"

#include "core/connection/disconnect_info.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "engine/render/camera.h"
#include "ui/overlays/screen_fader.h"
#include "ui/ui_manager.h"

namespace pimlet {

void UIJoinServerPage::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields("connectionMaxDuration", m_connectionMaxDuration);
}

Routine UIJoinServerPage::TryToConnectToServer() {
    Log::Info("[NETWORK] Try to connect to server");
    NetworkManager& network = *NetworkManager::Instance();
    DisconnectInfo::BeginAttempt();
    if (network.UsesInProcessTransport()) {
        m_isConnected = network.StartHost();
    } else {
        co_await ConnectOnline(network);
    }

    if (m_isConnected != true) {
        GiveUp();
    } else if (ScreenFader* fader = ScreenFader::Instance()) {
        fader->FadeTransition({.onBlack = [page = Ref(this)] {
            // The fade outlasts this routine, so the page may be gone or hidden by the time the
            // screen is black.
            if (page && page->Shown()) page->StartPlaying();
        }});
    } else {
        StartPlaying();
    }
}

Routine UIJoinServerPage::ConnectOnline(NetworkManager& network) {
    // Clears the result of an earlier attempt, which would otherwise end the wait before it began.
    m_isConnected.reset();
    NetClient& client = network.Client();
    client.OnConnectionState.Connect(this, &UIJoinServerPage::ClientManager_OnClientConnectionState);
    client.OnAuthenticated.Connect(this, &UIJoinServerPage::ClientManager_OnAuthenticated);
    client.OnTimeOut.Connect(this, &UIJoinServerPage::ClientManager_OnClientTimeOut);

    // The handlers are connected before the start, so that a signal raised during it is not
    // missed.
    if (network.StartClient()) {
        const double giveUpTime = Clock::Time() + m_connectionMaxDuration;
        while (!m_isConnected.has_value() && Clock::Time() < giveUpTime) co_await NextFrame();
    }

    client.OnConnectionState.Disconnect(this);
    client.OnAuthenticated.Disconnect(this);
    client.OnTimeOut.Disconnect(this);
    // Still undecided means that the start failed or the time ran out, and both count as a
    // failure.
    if (!m_isConnected.has_value()) {
        m_isConnected = false;
        DisconnectInfo::MarkUserRequested();
        network.StopClient();
    }
}

void UIJoinServerPage::StartPlaying() {
    // The connection monitor leaves this page alone, so a connection lost during the fade is noticed here. The page
    // then goes without its animation, which the black screen would hide anyway, to leave no gap for another loss.
    if (!NetworkManager::Instance()->IsClientStarted()) return GiveUp();
    UIManager& ui = *UIManager::Instance();
    if (Camera* camera = ui.MainMenuCamera()) camera->Object().SetActive(false);
    ForceHide();
    ui.ShowPage(PageId::HUD, {.popPrevious = true});
}

void UIJoinServerPage::GiveUp() {
    auto [reason, detail] = DisconnectInfo::Peek();
    // These two reasons would tell the player little about a failed attempt, so they become
    // ServerUnreachable. Other reasons are shown as they are.
    if (reason == DisconnectReason::None || reason == DisconnectReason::ConnectionLost) {
        reason = DisconnectReason::ServerUnreachable;
    }
    UIManager::Instance()->ShowPage(PageId::MAIN_MENU, {.popPrevious = true});
    UIManager::Instance()->OpenDisconnectedPopup(reason, detail);
}

void UIJoinServerPage::ClientManager_OnClientConnectionState(LocalConnectionState state) {
    Log::Info("ClientManager: CLIENT CONNECTION {}", EnumName(state));
    if (state == LocalConnectionState::Stopped || state == LocalConnectionState::Stopping) m_isConnected = false;
}

void UIJoinServerPage::ClientManager_OnAuthenticated() {
    // Turns an undecided attempt into a success but keeps a failure: empty becomes true, while
    // false stays false.
    m_isConnected = m_isConnected.value_or(true);
}

void UIJoinServerPage::ClientManager_OnClientTimeOut() {
    Log::Info("ClientManager: TIMEOUT");
    m_isConnected = false;
}

} // namespace pimlet
