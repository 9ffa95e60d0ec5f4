// Decides who may play. Put one on the NetworkManager's object: the server then holds every new connection back,
// passing only broadcasts that admit anyone, until the authenticator gives its verdict.
#pragma once

#include "engine/net/connection.h"
#include "engine/scene/component.h"

namespace pimlet {

class Authenticator : public Component {
public:
    // Fire it once for each connection: true lets it in, false closes it after what was sent to it has arrived.
    Signal<Connection&, bool> OnAuthenticationResult;

    virtual void OnRemoteConnection(Connection& connection) = 0;
};

} // namespace pimlet
