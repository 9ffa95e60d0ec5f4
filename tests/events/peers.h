// A server and its clients in one scene, each with its own copy of some objects.
#pragma once

#include <gmock/gmock.h>

#include "app/installers.h"
#include "engine/net/network_manager.h"
#include "support/test_engine.h"

namespace pimlet {

// StartServer has to come before Join, which takes the address from m_server.
class PeersTest : public testing::Test {
protected:
    SceneObject& StartServer(std::string_view object) {
        SceneObject& root = AddPeer(object);
        m_server = root.GetInChildren<NetworkManager>();
        // Port 0 lets the system choose a free one, so tests running side by side do not collide.
        m_server->Settings().listen = {{"local", "127.0.0.1", 0}};
        EXPECT_TRUE(m_server->StartServer());
        return root;
    }

    SceneObject& Join(std::string_view object) {
        SceneObject& root = AddPeer(object);
        NetworkManager& network = *root.GetInChildren<NetworkManager>();
        network.Settings().connect = m_server->Settings().listen.front();
        // The copied setting still says 0, so the port that was really opened has to be filled in.
        network.Settings().connect->port = m_server->Server().Port(0);
        network.UseInProcessTransport(false);
        EXPECT_TRUE(network.StartClient());
        // Gives the client time to connect and receive the server's state before the test looks at
        // it.
        m_engine.Advance(0.5);
        return root;
    }

    TestEngine m_engine{GameInstallers(), {}};

private:
    SceneObject& AddPeer(std::string_view object) {
        // The sceneRoot of ".." ties each NetworkManager to its own Peer, which keeps the copies
        // of the same objects apart.
        return m_engine.Build(fmt::format("[{{name: Peer, children: [{}, {}]}}]",
                                          "{name: Network, components: {NetworkManager: {sceneRoot: ..}}}", object));
    }

    Ref<NetworkManager> m_server;
};

} // namespace pimlet
