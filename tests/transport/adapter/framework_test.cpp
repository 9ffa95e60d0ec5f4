// The networking framework over Nerivo, with the simulated network keeping step with the engine's frames.
#include "engine/net/net_fixture.h"
#include "transport/adapter/install.h"
#include "transport/adapter/nerivo.h"
#include "transport/support/simulated_network.h"

namespace pimlet {
namespace {

using nerivo::test::Datagram;
using nerivo::test::SimulatedNetwork;
using testing::ElementsAre;

struct NetworkClock : Component {
    void OnUpdate() override { network->Advance(std::lround(Clock::DeltaTime() * 1000)); }

    SimulatedNetwork* network = nullptr;
};

// A base of the fixture, so that it outlives the engine's transports.
struct Wires {
    SimulatedNetwork network;
};

struct OverNerivo : testing::Test, Wires, NetFixture {
    OverNerivo() {
        server->Object().Add<NetworkClock>().network = &network;
        RegisterTransport("simulated", [this] {
            return std::make_unique<Nerivo>(nerivo::NerivoConfig{}, [this] { return network.MakeLoop("127.0.0.1"); });
        });
        Listen({"simulated"});
    }

    void LoseEveryTwentiethDatagram() {
        network.router = [count = 0](const Datagram&) mutable { return ++count % 20 != 0; };
    }
};

TEST_F(OverNerivo, PlayersJoinWalkTalkAndOneIsKickedWithAReason) {
    const Peer ann = Join(), bob = Join();
    LoseEveryTwentiethDatagram();
    const uint32_t walker = Spawn(&ann).ObjectId();
    ASSERT_TRUE(RunUntil([&] { return ann.Find(walker) && bob.Find(walker); }));
    for (int step = 1; step <= 64; ++step) {
        ann.Find(walker)->Object().SetPosition({0.0625f * step, 0, 1});
        engine.Step();
    }
    ann.board->RpcServer_Say("hello");
    engine.Advance(2);
    EXPECT_EQ(bob.Find(walker)->Object().Position(), Vec3(4, 0, 1));
    EXPECT_THAT(server.board->notes, ElementsAre("0: hello"));

    server.board->RpcClient_Whisper(ConnectionOf(ann), "kicked for dancing");
    ConnectionOf(ann).Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !ann->IsClientStarted(); }, 2));
    EXPECT_THAT(ann.board->notes, ElementsAre("kicked for dancing"));
    EXPECT_EQ(server->Server().ClientCount(), 1);
}

TEST_F(OverNerivo, AMessageOfMegabytesArrivesAndGetsNobodyBanned) {
    const Peer ann = Join();
    LoseEveryTwentiethDatagram();
    const std::string large(2'600'000, 'x');
    server.board->RpcClient_Tell(large);
    server.board->RpcClient_Tell("after");
    ASSERT_TRUE(RunUntil([&] { return ann.board->notes.size() == 2; }, 60));
    EXPECT_TRUE(ann.board->notes == (std::vector<std::string>{large, "after"}));
}

TEST(NerivoScheme, NamesTheTransportOnceInstalled) {
    TestEngine engine({&InstallTransport});
    EXPECT_EQ(CreateTransport(*NetAddress::Parse("nerivo://localhost"))->Name(), "Nerivo");
}

} // namespace
} // namespace pimlet
