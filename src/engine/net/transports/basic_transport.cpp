/*
 * Walks each side through its states around the Open and Close calls of the derived transport,
 * reporting each change to the listener.
 */
#include "engine/net/transports/basic_transport.h"

namespace pimlet {

using enum LocalConnectionState;

bool BasicTransport::StartConnection(NetSide side) {
    if (GetConnectionState(side) != Stopped) return false;
    SetState(side, Starting);
    if (!(side == NetSide::Server ? OpenServer() : OpenClient())) {
        SetState(side, Stopped);
        return false;
    }
    // OpenClient may already have set the client to Started; otherwise the transport does so
    // later.
    if (side == NetSide::Server) SetState(side, Started);
    return true;
}

bool BasicTransport::StopConnection(NetSide side) {
    if (GetConnectionState(side) == Stopped) return false;
    SetState(side, Stopping);
    side == NetSide::Server ? CloseServer() : CloseClient();
    SetState(side, Stopped);
    return true;
}

void BasicTransport::SetState(NetSide side, LocalConnectionState state) {
    // Setting the same state again reports nothing.
    if (GetConnectionState(side) == state) return;
    m_states[static_cast<size_t>(side)] = state;
    side == NetSide::Server ? HandleServerConnectionState(state) : HandleClientConnectionState(state);
}

} // namespace pimlet
