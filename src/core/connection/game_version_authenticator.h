// The first exchange of every connection, on the NetworkManager's object. The client names its version; the server
// answers that it is up to date, should update or must update, and refuses only the last.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/connection/game_version.h"
#include "engine/net/authenticator.h"

namespace pimlet {

class NetworkManager;
struct VersionRequestBroadcast;
struct VersionResultBroadcast;

class GameVersionAuthenticator : public Authenticator {
public:
    // The server's authenticator, if it is one of these.
    static GameVersionAuthenticator* Find();

    // On a client: whether the server has answered on the latest connection, and what.
    static bool ClientAnswered();
    static VersionStatus ClientStatus();

    static bool IsStrictVersion(std::string_view text) { return GameVersion::IsStrict(text); }

    void Describe(Fields& fields) override;

    GameVersion MinVersion() const { return GameVersion::Parse(m_minVersionStr); }
    GameVersion MinVersionWarning() const { return GameVersion::Parse(m_minVersionWarningStr); }
    VersionStatus Evaluate(GameVersion version) const;
    // Empty for a client that named none.
    std::optional<GameVersion> TryGetClientVersion(const Connection& connection) const;
    // Until the server restarts. An absent one stays as it is; a malformed one changes nothing.
    bool TrySetMinVersions(const std::optional<std::string>& min, const std::optional<std::string>& warning);

private:
    void OnCreate() override;

    void OnRemoteConnection(Connection& connection) override;
    void OnRemoteConnectionState(const Connection& connection, RemoteConnectionState state);
    void OnVersionRequest(Connection& connection, const VersionRequestBroadcast& request);
    Routine SettleAfterGrace(Ref<Connection> connection);

    void OnClientConnectionState(LocalConnectionState state);
    void OnVersionResult(const VersionResultBroadcast& result);

    std::string m_minVersionStr = "4.0.0";
    std::string m_minVersionWarningStr = "4.0.0";
    bool m_allowLegacyClients = true;
    float m_legacyGraceSeconds = 3;

    Ref<NetworkManager> m_network;
    // Both by client id.
    std::unordered_set<int> m_awaiting;
    std::unordered_map<int, GameVersion> m_clientVersions;
};

} // namespace pimlet
