// What the framework costs a server whose clients all walk about. Sockets are left out: the transport here plays the
// clients' part, and only counts what it is given.

#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/base/worker_pool.h"
#include "engine/content/object_template.h"
#include "engine/net/install.h"
#include "engine/net/net_transform.h"
#include "engine/net/network_manager.h"
#include "engine/net/streaming/pose_relay.h"
#include "engine/net/transports/basic_transport.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

constexpr double TICK = 1.0 / 30;
constexpr size_t DATAGRAM_HEADERS = 40; // IP, UDP and ENet

// Walk writes one datagram per walker ahead of the tick, IterateIncoming hands them to the server
// as if they had just arrived, and SendToClient adds up what comes back. Client ids are indexes
// into m_walkers, which keeps the size it gets in the constructor.
class Crowd final : public BasicTransport {
public:
    using BasicTransport::StopConnection;

    explicit Crowd(int size) : m_walkers(size) {
        // Half of them in the square, the others all over the island.
        for (int id = 0; id < size; ++id) {
            const Vec2 spot = m_random.InsideUnitCircle() * (id % 2 == 0 ? 30.0f : 130.0f);
            m_walkers[id] = {.centre = {spot.x, 0, spot.y}, .angle = m_random.Range(0.0f, 360.0f)};
        }
    }

    // Until this is called for a client, its poses name object 0.
    void Own(int clientId, uint32_t objectId) { m_walkers[clientId].objectId = objectId; }

    void Walk(double networkTime) {
        for (Walker& walker : m_walkers) {
            // Two degrees a tick on a circle of radius 5 is about 0.17 units, or some 5.2 a second
            // at 30 ticks, and a full round takes 180 ticks. The centre stays five units to the
            // walker's right, so it faces along its path.
            walker.angle += 2;
            const uint8_t animator[] = {50, 0, 50, 1};
            const Quat facing = FromYaw(walker.angle);
            const StreamedPose pose{walker.centre - facing * RIGHT * 5.0f, facing, false, PoseExtra::From(animator)};
            WireWriter message = StartPoseMessage(ToStamp(networkTime));
            PoseEntry{walker.objectId, ToStamp(networkTime), pose}.Write(message);
            // The writer is kept from tick to tick, so the last pose has to be cleared or the
            // datagram would grow with each call.
            walker.datagram.Clear();
            walker.datagram.WriteBlock(message.Bytes());
        }
    }

    std::string_view Name() const override { return "Crowd"; }
    bool StopConnection(int, bool) override { return false; }
    std::string GetConnectionAddress(int) const override { return {}; }
    void SendToServer(Channel, ByteSpan) override {}
    void SendToClient(Channel, ByteSpan data, int) override { bytesSent += data.size() + DATAGRAM_HEADERS; }
    void IterateOutgoing(NetSide) override {}
    size_t GetMTU(Channel) const override { return 1350; }
    size_t GetQueuedBytes(NetSide, int) const override { return 0; }

    // The first call connects each client just before its first datagram, since data from an
    // unknown id would have no connection to go to. The flag is set after the loop; set inside it,
    // it would leave every walker but the first unconnected.
    void IterateIncoming(NetSide) override {
        for (int id = 0; id < std::ssize(m_walkers); ++id) {
            if (!m_connected) Connect(id);
            HandleServerReceivedDataArgs(id, m_walkers[id].datagram.Bytes(), Channel::Unreliable);
        }
        m_connected = true;
    }

    size_t bytesSent = 0;

private:
    struct Walker {
        Vec3 centre;
        float angle = 0;
        uint32_t objectId = 0;
        WireWriter datagram;
    };

    bool OpenServer() override { return true; }
    bool OpenClient() override { return false; }
    void CloseServer() override {}
    void CloseClient() override {}

    // This stands in for a real client's handshake: the connection is reported as started first,
    // and then comes the Ready message that a client sends to be let in.
    void Connect(int id) {
        WireWriter ready;
        ready.WriteBlock(StartMessage(MessageKind::Ready).Bytes());
        HandleRemoteConnectionState(id, RemoteConnectionState::Started);
        HandleServerReceivedDataArgs(id, ready.Bytes(), Channel::Reliable);
    }

    Random m_random{1};
    std::vector<Walker> m_walkers;
    bool m_connected = false;
};

void ServerTick(benchmark::State& state) {
    const auto size = static_cast<int>(state.range(0));
    TestEngine engine({&InstallNet});
    ObjectTemplate::Define(Node::Parse("{name: Walker, components: {NetTransform: {}}}"));
    Crowd* crowd = nullptr;
    // The transport is owned by whoever calls this factory, and crowd merely points at it. The
    // pointer is null until the factory has run, so it may be used only after StartServer, and no
    // longer than the transport lives.
    RegisterTransport("crowd", [&] { return std::unique_ptr<Transport>(crowd = new Crowd(size)); });

    auto& network = SceneObject::Create("Network").Add<NetworkManager>();
    network.Settings().listen = {{"crowd", "localhost"}};
    // Each client gets a walker that it owns, and the id is passed on after the spawn, so that
    // from the next Walk on its poses name that object.
    network.Server().OnClientLoadedStartScenes.Connect(nullptr, [&](Connection& client) {
        SceneObject& walker = *network.Server().TakeFromPool("Walker", {});
        network.Server().Spawn(walker, &client);
        crowd->Own(client.ClientId(), walker.Get<NetTransform>()->ObjectId());
    });
    network.StartServer();
    // Four seconds of ticks go by untimed, so that connecting and spawning are not counted. The
    // byte count is reset afterwards for the same reason.
    for (int tick = 0; tick < 120; ++tick) {
        crowd->Walk(network.Time().NetworkTime());
        engine.Step(1, TICK);
    }

    crowd->bytesSent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        crowd->Walk(network.Time().NetworkTime());
        state.ResumeTiming();
        engine.Step(1, TICK);
    }
    state.counters["clients"] = network.Server().ClientCount();
    // Iterations times TICK is the game time that passed. With 100 clients, 300 ticks are 10
    // seconds, so 50,000,000 bytes sent would show as 50 KB/s to each, headers included.
    state.counters["KB/s to each"] = crowd->bytesSent / (state.iterations() * TICK) / size / 1000;
}

BENCHMARK(ServerTick)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Choosing and packing every viewer's poses in a tick, for as many viewers as walkers: one viewer at a time on the
// main thread (threads 0), or chosen ahead on a pool of that many threads and then handed over one by one.
void PoseChoice(benchmark::State& state) {
    constexpr uint16_t RATE = 30;
    constexpr size_t LARGEST = 1197;
    const auto size = static_cast<uint32_t>(state.range(0));
    const auto threads = static_cast<size_t>(state.range(1));
    Random random(1);
    std::vector<Vec3> places(size);
    PoseRelay relay;
    std::vector<PoseViewer> viewers;
    for (uint32_t id = 0; id < size; ++id) {
        const Vec2 spot = random.InsideUnitCircle() * (id % 2 == 0 ? 30.0f : 130.0f);
        places[id] = {spot.x, 0, spot.y};
        relay.Add({id, 0, {.position = places[id]}}, int(id), false);
        // Each viewer looks out from the walker with its own id, so half of the viewers are in the
        // dense middle and half are spread wide.
        viewers.push_back({.clientId = int(id), .eye = id});
    }
    // These point into viewers, so they are taken once it has its full size: a later push_back
    // could move the elements and leave the pointers dangling.
    std::vector<PoseViewer*> chosen;
    for (PoseViewer& viewer : viewers) chosen.push_back(&viewer);
    WorkerPool pool(threads, "bench poses");

    size_t tick = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double now = double(++tick) / RATE;
        for (uint32_t id = 0; id < size; ++id) {
            places[id] += Vec3(random.Range(-0.2f, 0.2f), 0, random.Range(-0.2f, 0.2f));
            relay.Update(id, {.position = places[id], .extra = PoseExtra::From(std::array<uint8_t, 4>{50, 0, 50, 1})},
                         ToStamp(now), now);
        }
        relay.BeginTick(now, RATE, [](ByteSpan) {});
        state.ResumeTiming();
        // The plain counter needs no lock, because send is given to Fill and SendChosen on this
        // thread and never to Choose, which is the call that gets the pool.
        const auto send = [&](ByteSpan message) { bytes += message.size(); };
        if (threads == 0) {
            for (PoseViewer& viewer : viewers) relay.Fill(viewer, LARGEST, send);
        } else {
            relay.Choose(chosen, LARGEST, pool);
            for (PoseViewer& viewer : viewers) relay.SendChosen(viewer, send);
        }
    }
    relay.Settle();
    // An iteration is one tick, so this is bytes per tick and viewer. Unlike the figure in
    // ServerTick, it has no datagram headers in it.
    state.counters["KB a tick to each"] = double(bytes) / double(state.iterations()) / size / 1000;
}

BENCHMARK(PoseChoice)->Args({2000, 0})->Args({2000, 3})->Args({200, 0})->Args({200, 3})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pimlet

BENCHMARK_MAIN();
