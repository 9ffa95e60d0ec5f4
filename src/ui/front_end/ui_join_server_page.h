// Shown while the client connects. It fades to the HUD, or goes back to the main menu and says why.
#pragma once

#include <optional>

#include "ui/pages/ui_page.h"

namespace pimlet {

class NetworkManager;
enum class LocalConnectionState : uint8_t;

class UIJoinServerPage : public UIPage {
public:
    void Describe(Fields& fields) override;

    void OnInAnimationFinished() override { StartRoutine(TryToConnectToServer()); }

private:
    Routine TryToConnectToServer();
    Routine ConnectOnline(NetworkManager& network);
    void StartPlaying();
    void GiveUp();

    void ClientManager_OnClientConnectionState(LocalConnectionState state);
    void ClientManager_OnAuthenticated();
    void ClientManager_OnClientTimeOut();

    float m_connectionMaxDuration = 5;
    // Empty while the attempt is undecided.
    std::optional<bool> m_isConnected;
};

} // namespace pimlet
