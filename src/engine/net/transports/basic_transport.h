// The bookkeeping that the built-in transports share: each side's state, and reporting its changes.
#pragma once

#include "engine/net/transport.h"

namespace pimlet {

class BasicTransport : public Transport {
public:
    using Transport::StopConnection;

    bool StartConnection(NetSide side) final;
    bool StopConnection(NetSide side) final;
    LocalConnectionState GetConnectionState(NetSide side) const final { return m_states[static_cast<size_t>(side)]; }

protected:
    // A server is started when it returns true. A client stays Starting until the transport says otherwise.
    virtual bool OpenServer() = 0;
    virtual bool OpenClient() = 0;
    virtual void CloseServer() = 0;
    virtual void CloseClient() = 0;

    void SetState(NetSide side, LocalConnectionState state);

private:
    LocalConnectionState m_states[2] = {LocalConnectionState::Stopped, LocalConnectionState::Stopped};
};

} // namespace pimlet
