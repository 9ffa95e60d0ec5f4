/*
 * Sends a client, or all of them, the reason for a coming disconnect as a broadcast, which the
 * client's monitor stores as pending. Without a NetworkManager nothing is sent. It closes no
 * connection itself.
 */
#include "core/connection/disconnect_notice.h"

#include "core/messages/connection_messages.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void DisconnectNotice::Send(const Connection& connection, DisconnectReason reason, std::string detail) {
    if (NetworkManager* network = NetworkManager::Instance()) {
        network->Server().Broadcast(connection, DisconnectNoticeBroadcast{reason, std::move(detail)});
    }
}

void DisconnectNotice::SendToAll(DisconnectReason reason, std::string detail) {
    if (NetworkManager* network = NetworkManager::Instance()) {
        network->Server().BroadcastToAll(DisconnectNoticeBroadcast{reason, std::move(detail)});
    }
}

} // namespace pimlet
