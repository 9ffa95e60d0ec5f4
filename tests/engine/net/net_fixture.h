// A server and any number of clients in one scene, each under a root of its own, with a small game between them.
#pragma once

#include <gmock/gmock.h>

#include "engine/animation/install.h"
#include "engine/content/object_template.h"
#include "engine/net/install.h"
#include "engine/net/net_component.h"
#include "engine/net/network_manager.h"
#include "engine/net/synced_dictionary.h"
#include "engine/net/synced_list.h"
#include "engine/net/synced_timer.h"
#include "support/test_engine.h"

namespace pimlet {

// Writes down everything that happens to it.
class Probe : public NetComponent {
public:
    ServerCall<std::string> RpcServer_Say{this, 0, From::AnyClient, &Probe::OnSay};
    // A call from a client that does not own the object is refused: the server logs a warning and
    // the score stays as it was.
    ServerCall<int32_t> RpcServer_SetScore{this, 1, From::Owner, &Probe::OnSetScore};
    TargetCall<std::string> RpcClient_Whisper{this, 2, &Probe::Note};
    ObserversCall<std::string> RpcClient_Tell{this, 3, To::Everyone, &Probe::Note};
    ObserversCall<std::string> RpcClient_TellOthers{this, 4, To::AllButOwner, &Probe::Note};
    ObserversCall<std::string> RpcClient_TellAll{this, 5, To::ServerToo, &Probe::Note};
    ObserversCall<std::string> RpcClient_Post{this, 6, To::LateJoiners, &Probe::Note};
    ObserversCall<Ref<Probe>> RpcClient_Point{this, 7, To::Everyone, &Probe::OnPoint};
    ServerCall<> RpcServer_Wave{this, 8, From::AnyClient, &Probe::OnWave};

    // The starting values, -1 here and {7} in numbers, differ from an empty object's, so a test
    // can tell a proper reset from a mere clearing.
    Synced<int32_t> score{this, 0, -1};
    Synced<std::string> title{this, 1};
    SyncedList<int32_t> numbers{this, 2, {7}};
    SyncedDictionary<int32_t, std::string> names{this, 3};
    SyncedTimer timer{this, 4};

    std::vector<std::string> notes;
    std::vector<std::string> steps;
    Ref<Probe> pointedAt;

    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

private:
    void OnCreate() override {
        // The title is written down at the moment of the callback, which shows whether a title
        // changed in the same tick was already in place.
        score.Changed.Connect(this, [this](int32_t previous, int32_t next, NetSide side) {
            steps.push_back(fmt::format("{} score {}>{} title '{}'", side == NetSide::Server ? "server" : "client",
                                        previous, next, title.Get()));
        });
    }
    void OnUpdate() override { timer.Update(Clock::DeltaTime()); }
    void OnStartNetwork() override { steps.push_back(fmt::format("start, score {}", score.Get())); }
    void OnStartServer() override {
        steps.push_back("start server");
        // Sent while the object is still starting on the server, so it tests that a call made this
        // early waits for the spawn to reach the owner. Without an owner there is nobody to send
        // it to.
        if (HasOwner()) RpcClient_Whisper.ToOwner("yours");
    }
    void OnStartClient() override { steps.push_back(IsOwner() ? "start owner" : "start client"); }
    void OnStopClient() override { steps.push_back("stop client"); }
    void OnStopServer() override { steps.push_back("stop server"); }
    void OnStopNetwork() override { steps.push_back("stop"); }

    void Note(std::string text) { notes.push_back(std::move(text)); }
    void OnSay(Connection& sender, const std::string& text) { Note(fmt::format("{}: {}", sender.ClientId(), text)); }
    void OnSetScore(int32_t value) { score = value; }
    void OnWave() { RpcClient_Tell("wave"); }
    void OnPoint(Ref<Probe> target) { pointedAt = target; }
};

// One manager with its copy of the scene.
struct Peer {
    Ref<SceneObject> root;
    Ref<NetworkManager> network;
    Ref<Probe> board;

    // An arrow on a peer leads to its manager and a dot to the peer's own members:
    // ann->StopClient(), but ann.board.
    NetworkManager* operator->() const { return network.Get(); }
    int Id() const { return network->Client().ClientId(); }

    // Looks under this peer's root alone, so one object id gives each peer its own copy. The
    // result is null when no copy here bears the id.
    Probe* Find(uint32_t objectId) const {
        for (Probe* probe : root->GetAllInChildren<Probe>()) {
            if (probe->ObjectId() == objectId) return probe;
        }
        return nullptr;
    }
};

class NetFixture {
public:
    NetFixture() {
        ObjectTemplate::Define(Node::Parse("{name: Walker, components: {Probe: {}, NetTransform: {}}}"));
        server = AddPeer();
    }

    Peer AddPeer() {
        // Board is part of the scene from the start and is never spawned by a test. It takes
        // object id 1, so the first spawned object gets 2.
        SceneObject& root = engine.Build(R"(
- name: Peer
  children:
    - {name: Network, components: {NetworkManager: {sceneRoot: ..}}}
    - {name: Board, components: {Probe: {}}})");
        return {&root, root.GetInChildren<NetworkManager>(), root.GetInChildren<Probe>()};
    }

    void Listen(std::vector<std::string> schemes = {"local"}) {
        server->Settings().listen.clear();
        // Port 0 leaves the choice open, so Connect has to ask the running server which port it
        // got.
        for (const std::string& scheme : schemes) server->Settings().listen.push_back({scheme, "127.0.0.1", 0});
        ASSERT_TRUE(server->StartServer());
    }

    // Needs Listen first, as it copies the server's address and port; addressIndex counts the
    // schemes given there. It returns without waiting for the connection, which lets a test act
    // while the client is still joining.
    Peer Connect(size_t addressIndex = 0, std::optional<LinkConditions> link = {}) {
        Peer peer = AddPeer();
        peer->Settings().connect = server->Settings().listen[addressIndex];
        peer->Settings().connect->port = server->Server().Port(addressIndex);
        peer->Settings().simulatedLink = link;
        peer->UseInProcessTransport(false);
        // ASSERT_TRUE cannot stand in a function that returns a value, so a failed start is
        // recorded and the test runs on.
        EXPECT_TRUE(peer->StartClient());
        return peer;
    }

    Peer Join(size_t addressIndex = 0, std::optional<LinkConditions> link = {}) {
        const Peer peer = Connect(addressIndex, link);
        EXPECT_TRUE(RunUntil([&] { return peer.board->IsClient(); }));
        return peer;
    }

    // The server's end of the peer's connection. The peer must be connected, since the result of
    // Find is dereferenced; a host finds itself here too.
    Connection& ConnectionOf(const Peer& peer) { return *server->Server().Find(peer.Id()); }

    // The object comes from the pool, so it may be one that an earlier spawn used. The template
    // must hold a Probe, and no owner means that no client owns it.
    Probe& Spawn(const Peer* owner = nullptr, Vec3 position = {}, const std::string& templateName = "Walker") {
        SceneObject& object = *server->Server().TakeFromPool(templateName, position);
        server->Server().Spawn(object, owner ? &ConnectionOf(*owner) : nullptr);
        return *object.Get<Probe>();
    }

    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        // Time is counted in engine frames, not by the wall clock. The condition is asked before
        // each step, so one that already holds costs no frame, and once more at the end, so
        // success in the last frame counts.
        for (; seconds > 0 && !condition(); seconds -= TestEngine::FRAME) engine.Step();
        return condition();
    }

    void Settle() { engine.Advance(0.2); }

    // Declared before server, so it is built first and destroyed last, after the references that
    // the peer holds into its scene.
    TestEngine engine{{&InstallAnimation, &InstallNet, [](Setup& setup) { setup.Components<Probe>(); }}};
    Peer server;
};

} // namespace pimlet
