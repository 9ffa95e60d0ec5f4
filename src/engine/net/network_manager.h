// Runs this process's server, its client, or both (a host), in step with the frame loop. See docs/networking.md.
#pragma once

#include <memory>
#include <optional>

#include "engine/base/signal.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/network_settings.h"
#include "engine/scene/component.h"

namespace pimlet {

class NetObjectTable;

class NetworkManager : public Component {
public:
    NetworkManager();
    ~NetworkManager() override;

    // The scene's manager, or null in a scene without one. It is there by the time anything is enabled.
    static NetworkManager* Instance();

    void Describe(Fields& fields) override;

    NetServer& Server() { return m_server; }
    NetClient& Client() { return m_client; }
    NetTime& Time() { return m_time; }
    // This manager's own copy, read when a side starts.
    NetworkSettings& Settings() { return m_settings; }

    bool IsServerStarted() const { return m_server.IsStarted(); }
    bool IsClientStarted() const { return m_client.IsStarted(); }
    // True already while StartHost starts the server's objects, before there is a client.
    bool IsHost() const {
        return IsServerStarted() && (m_startingHost || m_client.State() != LocalConnectionState::Stopped);
    }

    // Which transport the next client uses: the in-process one of an offline game, or that of the connect address.
    void UseInProcessTransport(bool inProcess) { m_inProcess = inProcess; }
    bool UsesInProcessTransport() const { return m_inProcess; }
    // Where the next client connects, or the running one has.
    NetAddress ClientAddress() const;
    std::string ClientTransportName() const;

    // Each is false when that side already runs, or cannot start; the log then says why.
    bool StartServer();
    bool StartClient();
    // An offline game: a server that only this process can reach, and its client.
    bool StartHost();

    void StopClient();
    // A player who leaves: the client lets the connection go once nothing that it holds back is left to send, such
    // as a save that waits for the server's limit, and at most LEAVE_PATIENCE seconds from the first call. A host's
    // server stops a frame later, when it has read the last that its client sent. A game started meanwhile stops the
    // leaving one first.
    void LeaveServer();
    bool IsLeaving() const { return m_leaveBy.has_value() || m_stopServerAfterLeaving; }
    // Asked each frame while the client leaves: a listener that still has something to send sets the flag.
    Signal<bool&>& HoldsLeave() { return m_holdsLeave; }
    static constexpr double LEAVE_PATIENCE = 6;
    // A host's client stops first.
    void StopServer();

    // The rest is for the framework.
    NetObjectTable& Objects() { return *m_objects; }
    static void ReceiveAll();
    static void SendAll();

private:
    void OnCreate() override;
    void OnDestroy() override { StopBoth(); }

    bool Listen(std::span<const NetAddress> addresses);
    void Receive();
    void Send();
    void StopBoth();
    void FinishLeaving();
    void CutLeavingShort();

    // Limits the manager to the objects under this one, so that a test can hold several peers in one scene.
    Ref<SceneObject> m_sceneRoot;
    NetworkSettings m_settings;
    bool m_inProcess = true;
    bool m_startingHost = false;
    NetTime m_time;
    std::unique_ptr<NetObjectTable> m_objects;
    NetServer m_server{*this};
    NetClient m_client{*this};
    std::optional<double> m_leaveBy;
    bool m_stopServerAfterLeaving = false;
    Signal<bool&> m_holdsLeave;
};

} // namespace pimlet
