// Follows the client's connection from the NetworkManager's object. When it ends, this settles why, and takes the
// player back to the main menu with the reason.
#pragma once

#include "core/connection/disconnect_info.h"
#include "engine/net/net_types.h"
#include "engine/scene/component.h"

namespace pimlet {

struct DisconnectNoticeBroadcast;

class ClientConnectionMonitor : public Component {
private:
    void OnCreate() override;

    void OnConnectionState(LocalConnectionState state);
    void OnTimeOut();
    void OnNotice(const DisconnectNoticeBroadcast& notice);
    DisconnectInfo::Outcome JudgeEnd() const;
    void ReportEnd() const;

    bool m_active = false;
    bool m_authenticated = false;
};

} // namespace pimlet
