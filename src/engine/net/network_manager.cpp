/*
 * Each frame passes through ReceiveAll and SendAll, which call the active managers: Receive
 * advances the clock and reads both sides, and Send carries on a pending leave, then ticks both
 * sides when a tick is due. Starting goes through Listen and StartClient, which first cut short a
 * leave in progress. Leaving is spread over frames: m_leaveBy marks a client that still waits to
 * go, and m_stopServerAfterLeaving a host's server that has to stop after it.
 */
#include "engine/net/network_manager.h"

#include "engine/base/application.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/net/authenticator.h"
#include "engine/net/objects/net_object_table.h"
#include "engine/net/transports/link_simulator.h"

namespace pimlet {
namespace {

ProcessWide<NetworkSettings> s_settings;
ProcessWide<std::vector<Ref<NetworkManager>>> s_managers;

} // namespace

NetworkSettings& NetworkSettings::Get() {
    return *s_settings;
}

NetworkManager::NetworkManager()
    : m_settings(*s_settings), m_inProcess(!m_settings.connect), m_objects(std::make_unique<NetObjectTable>(*this)) {
    // Here rather than in OnCreate, so that other components find the manager whatever the order they are created in.
    std::erase(*s_managers, nullptr);
    s_managers->emplace_back(this);
    m_time.SetTickRate(m_settings.tickRate);
}

// Defined here, where NetObjectTable is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
NetworkManager::~NetworkManager() = default;

NetworkManager* NetworkManager::Instance() {
    for (const Ref<NetworkManager>& manager : *s_managers) {
        if (manager) return manager.Get();
    }
    return nullptr;
}

void NetworkManager::Describe(Fields& fields) {
    fields("sceneRoot", m_sceneRoot);
}

void NetworkManager::OnCreate() {
    m_objects->SetSceneRoot(m_sceneRoot.Get());
    m_server.SetAuthenticator(Object().Get<Authenticator>());
    Application::Quitting().Connect(this, &NetworkManager::StopBoth);
}

NetAddress NetworkManager::ClientAddress() const {
    // The port is the running server's, so an in-process client has to start after the server
    // listens, which is the order StartHost keeps.
    if (m_inProcess) return {std::string(IN_PROCESS_SCHEME), "localhost", m_server.Port()};
    return m_settings.connect.value_or(NetAddress{.host = "localhost"});
}

std::string NetworkManager::ClientTransportName() const {
    const auto transport = CreateTransport(ClientAddress());
    return std::string(transport ? transport->Name() : "none");
}

bool NetworkManager::StartServer() {
    std::vector<NetAddress> addresses = m_settings.listen;
    if (addresses.empty()) addresses.push_back({.host = "0.0.0.0"});
    return Listen(addresses);
}

bool NetworkManager::Listen(std::span<const NetAddress> addresses) {
    CutLeavingShort();
    // A client's objects are copies of another server's, and cannot become this one's.
    return m_client.State() == LocalConnectionState::Stopped && m_server.Start(addresses);
}

bool NetworkManager::StartClient() {
    CutLeavingShort();
    std::unique_ptr<Transport> transport = CreateTransport(ClientAddress());
    if (!transport) {
        Log::Error("[Network] Cannot connect to {}: there is no such transport", ClientAddress().ToString());
        return false;
    }
    transport->SetTimeout(2 * CONNECTION_TIMEOUT, NetSide::Client);
    if (m_settings.simulatedLink) {
        transport = std::make_unique<LinkSimulator>(std::move(transport), *m_settings.simulatedLink);
    }
    return m_client.Start(std::move(transport));
}

bool NetworkManager::StartHost() {
    // The server of an earlier offline game may have outlived its client, as after a kick.
    if (!IsHost()) StopServer();
    const NetAddress anyFreePort{std::string(IN_PROCESS_SCHEME), "localhost", 0};
    // m_inProcess stays set after this call, so a later StartClient is in-process too until
    // UseInProcessTransport(false). m_startingHost covers only the time in which the server runs
    // and the client does not yet.
    m_inProcess = m_startingHost = true;
    const bool started = Listen({&anyFreePort, 1}) && StartClient();
    m_startingHost = false;
    return started;
}

void NetworkManager::StopServer() {
    m_stopServerAfterLeaving = false;
    if (IsServerStarted()) StopBoth();
}

void NetworkManager::StopClient() {
    // Only the deadline is cleared. m_stopServerAfterLeaving has to survive, since it tells the
    // next FinishLeaving to stop the host's server.
    m_leaveBy.reset();
    m_client.Stop();
}

void NetworkManager::LeaveServer() {
    if (m_client.State() == LocalConnectionState::Stopped) return;
    // Asked again, as by quitting while a Disconnect still waits, it keeps the time that it was first given.
    if (!m_leaveBy) m_leaveBy = Clock::UnscaledTime() + LEAVE_PATIENCE;
    // Read before FinishLeaving, which may stop the client at once and so make IsHost false.
    m_stopServerAfterLeaving = IsHost();
    FinishLeaving();
}

void NetworkManager::FinishLeaving() {
    if (!m_leaveBy) {
        // The client went in an earlier frame, whose reading has given the server all that it sent.
        if (m_stopServerAfterLeaving) StopServer();
        return;
    }
    // Listeners can only raise the flag, so one that has nothing to send leaves it as it is. If
    // the leave was first asked for at 100 seconds, a held client waits until 106 at the latest,
    // even if LeaveServer is called again at 103.
    bool held = false;
    m_holdsLeave(held);
    if (held && Clock::UnscaledTime() < *m_leaveBy) return;
    if (held) Log::Warning("[Network] Left the server before all that was held back could be sent");
    StopClient();
}

void NetworkManager::CutLeavingShort() {
    if (!IsLeaving()) return;
    Log::Warning("[Network] A new game cut short the client that was still sending what it held back");
    m_stopServerAfterLeaving ? StopBoth() : StopClient();
}

void NetworkManager::StopBoth() {
    m_stopServerAfterLeaving = false;
    StopClient();
    m_server.Stop();
}

void NetworkManager::ReceiveAll() {
    // The loop runs over a copy, because a manager created by a callback adds itself to s_managers
    // and could invalidate the iterators. The null test passes over managers destroyed on the way.
    for (const Ref<NetworkManager>& manager : std::vector(*s_managers)) {
        if (manager && manager->IsActiveAndEnabled()) manager->Receive();
    }
}

void NetworkManager::SendAll() {
    for (const Ref<NetworkManager>& manager : std::vector(*s_managers)) {
        if (manager && manager->IsActiveAndEnabled()) manager->Send();
    }
}

void NetworkManager::Receive() {
    m_time.BeginFrame(Clock::UnscaledDeltaTime());
    m_server.Receive();
    m_client.Receive();
}

void NetworkManager::Send() {
    // Comes before the tick test, so that leaving is checked every frame and not only on ticks.
    FinishLeaving();
    const bool idle = !IsServerStarted() && m_client.State() == LocalConnectionState::Stopped;
    // BeginTick is not asked while both sides are stopped.
    if (idle || !m_time.BeginTick()) return;
    m_time.AfterTick();
    m_server.Tick();
    m_client.Tick();
}

} // namespace pimlet
