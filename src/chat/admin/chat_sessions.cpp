/*
 * Keeps a session for each client ID and runs the login, logout, roll and me commands. Begin opens
 * a session, and End drops it together with its admin flag. HandleLogin goes through the login
 * guard, which counts by network and not by client, and sets the flag through SetAuthenticated,
 * which also tells the client. Lockouts go to the save file and come back through RestoreLockouts.
 */
#include "chat/admin/chat_sessions.h"

#include <cmath>

#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "chat/chat_text.h"
#include "core/saves/save_utils.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/net/net_address.h"

namespace pimlet {

void ChatSessions::Begin(const Connection& connection) {
    // Replaces the whole entry, so a client ID that is used again starts logged out and free to
    // roll. The one value lands in connectTime because that is the first field.
    m_sessions[connection.ClientId()] = {Clock::RealTime()};
}

void ChatSessions::End(const Connection& connection) {
    m_sessions.erase(connection.ClientId());
}

bool ChatSessions::IsAuthenticated(const Connection& connection) const {
    const auto found = m_sessions.find(connection.ClientId());
    return found != m_sessions.end() && found->second.authenticated;
}

std::optional<double> ChatSessions::SecondsConnected(const Connection& connection) const {
    const auto found = m_sessions.find(connection.ClientId());
    // An entry made by SetAuthenticated or HandleRoll, without Begin, has no connect time.
    if (found == m_sessions.end() || !found->second.connectTime) return std::nullopt;
    return Clock::RealTime() - *found->second.connectTime;
}

void ChatSessions::SetAdminPassword(std::string password) {
    m_adminPassword = std::move(password);
    if (m_adminPassword.empty() || CanBeTypedInChat(m_adminPassword)) return;
    Log::Warning(
        "[CMD] The admin password (PIMLET_ADMIN_PASSWORD, or admin-password in the config file) can never be "
        "typed in chat: chat joins repeated spaces, drops those at the ends and cuts lines at {} characters",
        ChatText::MAX_MESSAGE_LENGTH);
}

bool ChatSessions::CanBeTypedInChat(std::string_view password) {
    // The whole line is tested, since the limit counts "/login " too: those 7 characters are not
    // available to the password. One with two spaces in a row fails, because they come back as
    // one.
    const std::string line = fmt::format("/login {}", password);
    return ChatText::SanitizeMessage(line) == line && Utf16Length(line) <= ChatText::MAX_MESSAGE_LENGTH;
}

void ChatSessions::SetAuthenticated(const Connection& connection, bool authenticated) {
    m_sessions[connection.ClientId()].authenticated = authenticated;
    if (ChatManager* chat = ChatManager::Instance()) chat->RpcClient_SetAdminStatus(connection, authenticated);
}

void ChatSessions::RestoreLockouts() {
    m_loginGuard.Restore(SaveUtils::LoadOr(LOGIN_LOCKOUTS_KEY, std::vector<LoginGuard::StoredNetwork>{}));
}

void ChatSessions::SaveLockouts(double now) const {
    SaveUtils::SaveInBackground(LOGIN_LOCKOUTS_KEY, m_loginGuard.Saved(now));
}

// A failed attempt gets no reply, so that a stranger learns nothing, not even that there is a password. An address
// that is locked out is told for how long, whatever it typed, whose password is not even compared: the right one
// must not seem to be wrong. The log folds the lines of each address, which may hold many connections.
void ChatSessions::HandleLogin(const CommandCall& call) {
    const Connection& connection = *call.requester;
    if (IsAuthenticated(connection)) return call.Reply("You are already logged in as an admin.");
    if (m_adminPassword.empty() || call.args.empty()) return;
    const std::string network = NetworkOf(connection.Address());
    // Lockouts outlive the process in the save file, so they are timed by UTC and not by a clock
    // that starts with the server.
    const double now = Clock::UtcNow().seconds;
    if (const auto locked = m_loginGuard.LockedFor(network, now)) {
        call.Reply("Locked out: try again in {} s", static_cast<int64_t>(std::ceil(*locked)));
        return m_refusedLogins.WriteFrom(network,
                                         "[CMD] Client {} tried an admin login while {} is locked out ({} more)",
                                         connection.ClientId(), network, FormatDuration(*locked));
    }
    // Rest joins the words again, so a password with single spaces inside it can match.
    if (!SecretsEqual(call.Rest(), m_adminPassword)) {
        const double lockout = m_loginGuard.NoteFailure(network, now);
        // Each failure is saved, even one that brings no lockout.
        SaveLockouts(now);
        const std::string then =
            lockout > 0 ? fmt::format(" {} is locked out for {}.", network, FormatDuration(lockout)) : std::string();
        return m_refusedLogins.WriteFrom(network, "[CMD] Client {} failed an admin login attempt (wrong password).{}",
                                         connection.ClientId(), then);
    }
    if (m_loginGuard.NoteSuccess(network)) SaveLockouts(now);
    SetAuthenticated(connection, true);
    call.Reply("Admin access granted. Type '{}help' for commands.", call.Prefix());
    Log::Info("[CMD] Client {} authenticated as admin via chat.", connection.ClientId());
}

void ChatSessions::HandleLogout(const CommandCall& call) {
    if (!IsAuthenticated(*call.requester)) return;
    SetAuthenticated(*call.requester, false);
    call.Reply("Admin access revoked. You are now a normal player.");
}

void ChatSessions::HandleRoll(const CommandCall& call) {
    const std::optional<int> highest = call.args.empty() ? ROLL_DEFAULT_MAX : call.Integer(0, 2, ROLL_MAX);
    // "roll" gives 100 and "roll 6" gives 6; "roll 1" and "roll abc" end here, before the cooldown
    // starts.
    if (!highest) {
        return call.Reply("Usage: {}roll [max]  (max from 2 to {}, {} by default)", call.Prefix(), ROLL_MAX,
                          ROLL_DEFAULT_MAX);
    }
    const int clientId = call.requester->ClientId();
    // A reference, so that the assignment below reaches the session. A roll at 10.0 s blocks
    // others until 12.0 s.
    std::optional<double>& lastRoll = m_sessions[clientId].lastRollTime;
    if (lastRoll && Clock::UnscaledTime() - *lastRoll < ROLL_COOLDOWN) {
        return call.Reply("Wait a moment before rolling again.");
    }
    lastRoll = Clock::UnscaledTime();
    if (ChatManager* chat = ChatManager::Instance()) {
        // The limit of ROLL_MAX also keeps the highest number plus one from overflowing.
        chat->SendRoll_Server(clientId, Random::Shared().Range(1, *highest + 1), *highest);
    }
}

void ChatSessions::HandleMe(const CommandCall& call) {
    if (call.args.empty()) return call.Reply("Usage: {0}me <action>  (e.g. {0}me drinks tea)", call.Prefix());
    const int clientId = call.requester->ClientId();
    ChatManager* chat = ChatManager::Instance();
    // A client without an avatar gets neither an action line nor a reply.
    if (chat && NetworkedPimlet::Find(clientId)) chat->SendAction_Server(clientId, call.Rest());
}

} // namespace pimlet
