// Lets the server tell clients why it is about to disconnect them. Only authenticated ones are told.
#pragma once

#include <string>

#include "core/connection/disconnect_reason.h"

namespace pimlet {

class Connection;

class DisconnectNotice {
public:
    static void Send(const Connection& connection, DisconnectReason reason, std::string detail = {});
    static void SendToAll(DisconnectReason reason, std::string detail = {});
};

} // namespace pimlet
