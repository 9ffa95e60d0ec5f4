/*
 * Turns the client's network events into one final reason for the end of a connection. Time-outs,
 * transport problems and server notices leave a pending reason in DisconnectInfo while the
 * connection lives. The Stopped state then makes JudgeEnd choose the outcome, and ReportEnd
 * records it and moves the player if needed.
 */
#include "core/connection/client_connection_monitor.h"

#include "core/messages/connection_messages.h"
#include "engine/base/application.h"
#include "engine/base/enum_names.h"
#include "engine/net/network_manager.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

// These need no way back, and the join page explains a failure itself.
bool IsFrontEnd(PageId page) {
    using enum PageId;
    return page == MAIN_MENU || page == JOIN_SERVER || page == TITLE || page == CREATE_CHARACTER;
}

} // namespace

void ClientConnectionMonitor::OnCreate() {
    auto* network = Object().Get<NetworkManager>();
    if (!network) return;
    NetClient& client = network->Client();
    client.OnConnectionState.Connect(this, &ClientConnectionMonitor::OnConnectionState);
    client.OnAuthenticated.Connect(this, [this] { m_authenticated = true; });
    client.OnTimeOut.Connect(this, &ClientConnectionMonitor::OnTimeOut);
    client.OnTransportProblem.Connect(this, [](const std::string& setting) {
        DisconnectInfo::SetPending(DisconnectReason::SettingsDiffer, setting);
    });
    client.RegisterBroadcast<DisconnectNoticeBroadcast>(this, &ClientConnectionMonitor::OnNotice);
}

void ClientConnectionMonitor::OnConnectionState(LocalConnectionState state) {
    using enum LocalConnectionState;
    // A new attempt clears the old record. The m_active test keeps a repeated Starting from wiping
    // a reason already gathered in this attempt.
    if (state == Starting && !m_active) DisconnectInfo::BeginAttempt();
    if (state == Starting || state == Started) m_active = true;
    if (state != Stopped) return;
    // A Stopped with no attempt before it has nothing to report.
    if (m_active) ReportEnd();
    // Reset only after ReportEnd, since JudgeEnd still reads m_authenticated.
    m_active = m_authenticated = false;
}

void ClientConnectionMonitor::OnTimeOut() {
    Log::Warning("[Network] Connection to the server timed out");
    // A time-out is the vaguer reason, so it gives way to one already pending, such as a server
    // notice.
    DisconnectInfo::SetPendingIfNone(DisconnectReason::ConnectionLost);
}

void ClientConnectionMonitor::OnNotice(const DisconnectNoticeBroadcast& notice) {
    Log::Info("[Network] Server is about to disconnect us: {} {}", EnumName(notice.Reason), notice.Detail);
    DisconnectInfo::SetPending(notice.Reason, notice.Detail);
}

DisconnectInfo::Outcome ClientConnectionMonitor::JudgeEnd() const {
    // The order matters: the player's own wish or a quit beats a pending reason, and the empty
    // outcome it returns carries None, which opens no page.
    if (DisconnectInfo::UserRequested() || Application::IsQuitRequested()) return {};
    if (DisconnectInfo::Pending().reason != DisconnectReason::None) return DisconnectInfo::Pending();
    // With no reason known, having authenticated tells a lost connection from a server never
    // properly reached.
    return {m_authenticated ? DisconnectReason::ConnectionLost : DisconnectReason::ServerUnreachable};
}

void ClientConnectionMonitor::ReportEnd() const {
    const auto [reason, detail] = JudgeEnd();
    Log::Info("[Network] Connection ended: {}{}", EnumName(reason), detail.empty() ? "" : " (" + detail + ")");
    // Resolved even for None, so that the pending reason is cleared after a wanted end too.
    DisconnectInfo::Resolve(reason, detail);
    if (reason == DisconnectReason::None) return;

    UIManager* pages = UIManager::Instance();
    const UIPage* page = pages ? pages->CurrentPage() : nullptr;
    if (page && !IsFrontEnd(page->Id())) pages->GoBackToMainMenu(reason, detail);
}

} // namespace pimlet
