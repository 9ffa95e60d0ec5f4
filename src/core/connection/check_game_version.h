// The second look at the version, once the player's avatar exists. It shows the advice to update, and asks for a
// verdict when the handshake gave none.
#pragma once

#include "core/connection/game_version.h"
#include "engine/net/net_component.h"

namespace pimlet {

class GameVersionAuthenticator;

class CheckGameVersion : public NetComponent {
public:
    static void ShowUpdateWarning();

private:
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    void OnOwnedPimletInit();
    void Judge(Connection& sender, uint8_t major, uint8_t minor, uint8_t patch);
    void OnAnswer(VersionStatus answer);

    ServerCall<uint8_t, uint8_t, uint8_t> CheckVersion_ServerRpc{this, 0, From::AnyClient, &CheckGameVersion::Judge};
    TargetCall<VersionStatus> CheckVersionAnswer_ClientRpc{this, 1, &CheckGameVersion::OnAnswer};

    Ref<GameVersionAuthenticator> m_authenticator;
};

} // namespace pimlet
