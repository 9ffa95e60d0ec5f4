// The targets that run the whole game, with a peer at the other end that speaks in raw messages.

#include "app/game.h"
#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "chat/admin/server_command_processor.h"
#include "core/game_manager.h"
#include "core/messages/connection_messages.h"
#include "engine/content/scene_loader.h"
#include "engine/net/link/message_link.h"
#include "engine/net/link/protocol.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/net_object.h"
#include "engine/net/transport.h"
#include "fuzz/targets.h"
#include "support/temp_folder.h"
#include "ui/ui_manager.h"

namespace pimlet::fuzz {
namespace {

// The game and the raw peer find each other by this address, so both have to use the same one.
constexpr const char* ADDRESS = "local://127.0.0.1:7770";

using Message = std::vector<uint8_t>;

// The clock and the folder are declared before the game because members are destroyed in reverse
// order, so both outlast it.
class RunningGame {
public:
    explicit RunningGame(bool server) {
        // Comes before the game is built, so that its start-up already runs on this time.
        Clock::UseManualTime(&m_time);
        m_game.emplace(LaunchOptions{.server = server,
                                     .connect = server ? "" : ADDRESS,
                                     .listen = {ADDRESS},
                                     .dataDir = m_folder.Path(),
                                     .consoleSocket = m_folder.Path() / "console"});
        while (SceneLoader::CurrentName() != "main") Step();
        Step();
    }

    // The manual time moves only here, so timers follow the number of frames and not the speed of
    // the machine.
    void Step() {
        m_time.Advance(0.1);
        m_game->RunFrame();
    }

private:
    ManualTime m_time;
    TempFolder m_folder;
    std::optional<Game> m_game;
};

// One end of an in-process connection, with none of the framework behind it.
class RawPeer final : TransportListener {
public:
    explicit RawPeer(NetSide side) : m_side(side), m_transport(CreateTransport(*NetAddress::Parse(ADDRESS))) {
        m_transport->Initialize(*this);
        m_transport->StartConnection(side);
    }
    ~RawPeer() { m_transport->StopConnection(m_side); }

    // Without a link the message is dropped. With one it waits in the queue until the next
    // Exchange flushes it.
    void Send(Bytes message, Channel channel = Channel::Reliable) {
        if (m_link) m_link->Queue(channel, message);
    }

    // Lets the game run a frame between sending and receiving.
    void Exchange(RunningGame& game, int times = 1) {
        // Each turn is a round trip: what was queued goes out, the game reads it in its frame, and
        // the answers are taken in. The link is tested every turn because a change of state can
        // remove it.
        for (int i = 0; i < times; ++i) {
            if (m_link) m_link->Flush(true);
            m_transport->IterateOutgoing(m_side);
            game.Step();
            m_transport->IterateIncoming(m_side);
        }
    }

    bool IsConnected() const { return m_link.has_value(); }

    std::vector<Message> heard;

private:
    // Both sides of a connection come through here. Any change drops the old link with whatever it
    // still had queued, so m_link is set only while the peer is connected.
    void Follow(bool connected, int connectionId) {
        m_link.reset();
        if (connected) m_link.emplace(*m_transport, m_side, connectionId, MessageLink::MAX_QUEUED_BYTES);
    }
    void OnClientConnectionState(LocalConnectionState state) override {
        Follow(state == LocalConnectionState::Started, NO_CLIENT);
    }
    void OnRemoteConnectionState(int connectionId, RemoteConnectionState state) override {
        Follow(state == RemoteConnectionState::Started, connectionId);
    }
    // This alone fills heard, so a peer on the server side collects nothing. The bytes are copied
    // to outlast the datagram.
    void OnClientReceivedData(ByteSpan datagram, Channel channel) override {
        if (!m_link) return;
        m_link->Receive(datagram, channel, [this](ByteSpan message) {
            heard.emplace_back(message.begin(), message.end());
            return true;
        });
    }
    double TransportTime() const override { return Clock::RealTime(); }

    NetSide m_side;
    std::unique_ptr<Transport> m_transport;
    std::optional<MessageLink> m_link;
};

WireWriter CallTo(const NetComponent& component) {
    WireWriter call = StartMessage(MessageKind::Call);
    NetObject::WriteAddress(call, component);
    return call;
}

// A piece's first byte picks a networked component to call, since chance would seldom hit an address, or else says
// that the rest is a whole message.
void SendPieces(RawPeer& peer, Bytes input) {
    // Listed once for all pieces: sending only queues, so the game does not run and change the
    // scene before the loop ends.
    const auto components = Scene::FindAll<NetComponent>();
    while (!input.empty()) {
        const Bytes piece = TakePiece(input);
        if (piece.empty()) continue;
        // With 40 components, a first byte of 9 calls the fifth from the end over the unreliable
        // channel. A first byte of 200 gives 100, which is past the list, so the rest goes out
        // reliably as a message of its own.
        const size_t choice = piece.front() / 2;
        // From the back, where the avatar is.
        WireWriter message = choice < components.size() ? CallTo(*components.rbegin()[choice]) : WireWriter{};
        message.WriteBytes(piece.subspan(1));
        peer.Send(message.Bytes(), piece.front() % 2 == 0 ? Channel::Reliable : Channel::Unreliable);
    }
}

// A dedicated server with one player in town.
struct Server {
    // Declared before the player, so that the player's connection is stopped while the game still
    // exists.
    RunningGame game{true};
    std::optional<RawPeer> player;

    // Joins again only if the last player has lost its connection, as an input can bring about.
    // Connection, version, ready and spawn call each get two frames, so that the game has dealt
    // with one before the next arrives.
    RawPeer& Player() {
        if (player && player->IsConnected()) return *player;
        player.emplace(NetSide::Client).Exchange(game, 2);
        // The highest there is, since the console may have raised the minimum.
        player->Send(ComposeBroadcast(VersionRequestBroadcast{255, 255, 255}).Bytes());
        player->Exchange(game, 2);
        player->Send(StartMessage(MessageKind::Ready).Bytes());
        player->Exchange(game, 2);
        player->Send(CallTo(*PimletSpawner::Instance())(uint8_t{0}, int32_t{0}, std::string("Fuzzy")).Bytes());
        player->Exchange(game, 2);
        if (NetworkedPimlet::HumanPlayerCount() != 1) throw std::runtime_error("The fuzzer could not join");
        return *player;
    }

    // Player() has to come first, since this uses the player unchecked. Clearing heard keeps it
    // from growing over a long run of inputs.
    void RunFrame() {
        player->Exchange(game);
        player->heard.clear();
    }
};

// A client that has joined a server which replays a real one's greeting.
struct Client {
    // The temporary server lasts until its messages are copied, and is gone before the members
    // below start up on the same address. Their order therefore matters.
    std::vector<Message> greeting = Server().Player().heard;
    RunningGame game{false};
    RawPeer server{NetSide::Server};

    // Begins with a fresh connection, whatever the last input left behind: stop, ten frames to
    // wind down, start, and then the greeting in the order in which it was heard.
    void Join() {
        NetworkManager::Instance()->StopClient();
        server.Exchange(game, 10);
        NetworkManager::Instance()->StartClient();
        server.Exchange(game, 2);
        for (const Message& message : greeting) server.Send(message);
        server.Exchange(game, 2);
        if (!GameManager::LocalPimlet()) throw std::runtime_error("The fuzzer could not be joined");
        if (!UIManager::Instance()->IsCurrentPage(PageId::HUD)) UIManager::Instance()->ShowPage(PageId::HUD);
    }
};

} // namespace

// One server serves all inputs, so what an input leaves behind is still there for the next. It is
// held by a shared_ptr because a std::function must be copyable.
Target MessagesToServer() {
    return [server = std::make_shared<Server>()](Bytes input) {
        SendPieces(server->Player(), input);
        server->RunFrame();
    };
}

Target ConsoleLines() {
    return [server = std::make_shared<Server>()](Bytes input) {
        // RunFrame needs a player, and an earlier line may have cost the last one its connection.
        server->Player();
        for (const std::string& line : Split(AsText(input), '\n')) {
            ServerCommandProcessor::Instance()->ProcessLine(line, [](const auto&) {});
        }
        // Bots that the input asked for would otherwise stay for the inputs after it.
        ServerCommandProcessor::Instance()->ProcessLine("bots 0", [](const auto&) {});
        server->RunFrame();
    };
}

Target MessagesToClient() {
    return [client = std::make_shared<Client>()](Bytes input) {
        // A join takes many frames, so it is repeated only when the client has no pimlet.
        if (!GameManager::LocalPimlet()) client->Join();
        SendPieces(client->server, input);
        client->server.Exchange(client->game);
    };
}

} // namespace pimlet::fuzz
