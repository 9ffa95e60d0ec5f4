/*
 * Runs both ends of the version handshake. On the server a new connection's id goes into
 * m_awaiting and a grace timer starts; whichever comes first, the client's request or the end of
 * the timer, takes the id out and so settles the result alone. On a client, each start of the
 * connection clears the last answer and sends this game's own version, and the reply is kept for
 * the static methods to read. When a connection stops, the server drops what it held under that
 * id.
 */
#include "core/connection/game_version_authenticator.h"

#include "core/connection/disconnect_info.h"
#include "core/messages/connection_messages.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

// Empty until the server has replied on the latest connection. It lives outside the component, so
// that the static readers need no instance.
ProcessWide<std::optional<VersionStatus>> s_clientAnswer;

} // namespace

GameVersionAuthenticator* GameVersionAuthenticator::Find() {
    NetworkManager* network = NetworkManager::Instance();
    // The cast gives null for an authenticator of another type as well as for none, so callers
    // have one case to check.
    return network ? dynamic_cast<GameVersionAuthenticator*>(network->Server().GetAuthenticator()) : nullptr;
}

bool GameVersionAuthenticator::ClientAnswered() {
    return s_clientAnswer->has_value();
}

VersionStatus GameVersionAuthenticator::ClientStatus() {
    // No answer yet reads as UpToDate too; only ClientAnswered tells the two apart.
    return s_clientAnswer->value_or(VersionStatus::UpToDate);
}

void GameVersionAuthenticator::Describe(Fields& fields) {
    fields("minVersion", m_minVersionStr)("minVersionWarning", m_minVersionWarningStr);
    fields("allowLegacyClients", m_allowLegacyClients)("legacyGraceSeconds", m_legacyGraceSeconds);
}

void GameVersionAuthenticator::OnCreate() {
    using Self = GameVersionAuthenticator;
    m_network = Object().Get<NetworkManager>();
    if (!m_network) return;
    // The request comes from a client that is not authenticated yet, so it must be admitted from
    // anyone.
    m_network->Server().RegisterBroadcast<VersionRequestBroadcast>(this, &Self::OnVersionRequest, Admit::Anyone);
    const WireWriter refusal = ComposeBroadcast(DisconnectNoticeBroadcast{DisconnectReason::TooManyConnections, {}});
    m_network->Server().SetRefusalNotice({refusal.Bytes().begin(), refusal.Bytes().end()});
    m_network->Server().OnRemoteConnectionState.Connect(this, &Self::OnRemoteConnectionState);
    m_network->Client().RegisterBroadcast<VersionResultBroadcast>(this, &Self::OnVersionResult);
    m_network->Client().OnConnectionState.Connect(this, &Self::OnClientConnectionState);
}

VersionStatus GameVersionAuthenticator::Evaluate(GameVersion version) const {
    // With a minimum of 4.0.0 and a warning of 4.2.0, version 4.2.0 is up to date, 4.1.9 should
    // update and 3.9.9 must. The order of the tests relies on a warning that is not below the
    // minimum.
    if (version >= MinVersionWarning()) return VersionStatus::UpToDate;
    return version >= MinVersion() ? VersionStatus::UpdateRecommended : VersionStatus::UpdateRequired;
}

std::optional<GameVersion> GameVersionAuthenticator::TryGetClientVersion(const Connection& connection) const {
    const auto found = m_clientVersions.find(connection.ClientId());
    return found == m_clientVersions.end() ? std::nullopt : std::optional(found->second);
}

bool GameVersionAuthenticator::TrySetMinVersions(const std::optional<std::string>& min,
                                                 const std::optional<std::string>& warning) {
    // Both are checked before either is stored, so a malformed second value cannot leave the first
    // one changed.
    if ((min && !IsStrictVersion(*min)) || (warning && !IsStrictVersion(*warning))) return false;
    if (min) m_minVersionStr = GameVersion::Parse(*min).ToString();
    if (warning) m_minVersionWarningStr = GameVersion::Parse(*warning).ToString();
    // Raising only the minimum to 5.0.0, with the warning at 4.0.0, lifts the warning to 5.0.0 as
    // well.
    if (MinVersionWarning() < MinVersion()) m_minVersionWarningStr = m_minVersionStr;
    Log::Info("[Version] Min versions set: min {}, min warning {}", MinVersion().ToString(),
              MinVersionWarning().ToString());
    return true;
}

void GameVersionAuthenticator::OnRemoteConnection(Connection& connection) {
    // The id must be in the set before the client's request is handled, as OnVersionRequest drops
    // a request from an id that is not there.
    m_awaiting.insert(connection.ClientId());
    StartRoutine(SettleAfterGrace(&connection));
}

void GameVersionAuthenticator::OnRemoteConnectionState(const Connection& connection, RemoteConnectionState state) {
    if (state != RemoteConnectionState::Stopped) return;
    // A timer that is still running then finds nothing to settle, and TryGetClientVersion stops
    // giving the version of a client that has gone.
    m_awaiting.erase(connection.ClientId());
    m_clientVersions.erase(connection.ClientId());
}

void GameVersionAuthenticator::OnVersionRequest(Connection& connection, const VersionRequestBroadcast& request) {
    // The erase both tests and claims: a second request, or one that comes after the grace has run
    // out, finds no id and is dropped without an answer.
    if (connection.IsAuthenticated() || m_awaiting.erase(connection.ClientId()) == 0) return;
    const GameVersion version{request.Major, request.Minor, request.Patch};
    const VersionStatus status = Evaluate(version);
    const bool accepted = status != VersionStatus::UpdateRequired;
    m_clientVersions[connection.ClientId()] = version;
    // Sent before the result is settled, while the client still counts as unauthenticated, hence
    // Admit::Anyone.
    m_network->Server().Broadcast(connection, VersionResultBroadcast{status, MinVersion().ToString()}, Admit::Anyone);
    if (status != VersionStatus::UpToDate) {
        Log::Info("[Version] Client {} on {}: {} (min warning {}, min {}){}", connection.ClientId(), version.ToString(),
                  EnumName(status), MinVersionWarning().ToString(), MinVersion().ToString(),
                  accepted ? "" : ", refused");
    }
    OnAuthenticationResult(connection, accepted);
}

Routine GameVersionAuthenticator::SettleAfterGrace(Ref<Connection> connection) {
    co_await RealSeconds(m_legacyGraceSeconds);
    // The connection may have ended during the wait, so this is tested before its id is read.
    if (!connection || !connection->IsActive() || connection->IsAuthenticated()) co_return;
    // Nothing to erase means that OnVersionRequest has settled it already. That covers a refused
    // client, which IsAuthenticated alone would not show.
    if (m_awaiting.erase(connection->ClientId()) == 0) co_return;
    Log::Info("[Version] Client {} sent no version (older than the handshake): {}", connection->ClientId(),
              m_allowLegacyClients ? "let in, checked after spawn" : "refused");
    OnAuthenticationResult(*connection, m_allowLegacyClients);
}

void GameVersionAuthenticator::OnClientConnectionState(LocalConnectionState state) {
    if (state != LocalConnectionState::Started) return;
    // Cleared before asking, so that the answer of an earlier connection is not taken for this
    // one's.
    s_clientAnswer->reset();
    const GameVersion version = GameVersion::Current();
    m_network->Client().Broadcast(VersionRequestBroadcast{version.Major, version.Minor, version.Patch});
}

void GameVersionAuthenticator::OnVersionResult(const VersionResultBroadcast& result) {
    *s_clientAnswer = result.Status;
    if (result.Status == VersionStatus::UpdateRecommended) {
        Log::Warning("[Version] Version not up to date. Can still play");
    } else if (result.Status == VersionStatus::UpdateRequired) {
        Log::Error("[Version] Game {} is too old, the server requires {}", GameVersion::Current().ToString(),
                   result.RequiredVersion);
        // Only notes the reason and the required version. Nothing here closes the connection, as
        // the refusal is the server's to carry out.
        DisconnectInfo::SetPending(DisconnectReason::VersionTooOld, result.RequiredVersion);
    }
}

} // namespace pimlet
