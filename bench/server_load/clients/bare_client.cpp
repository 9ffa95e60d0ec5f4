/*
 * Plays one client's side of the game's protocol without a scene, over UDP or Nerivo. The owner
 * calls Step again and again: it takes in datagrams, lets a joined client act, pings, and sends
 * what has queued up. Joining goes by replies: a started connection sends the version, Welcome is
 * answered with Ready, the client's own spawn with INIT_PLAYER, and the request for character data
 * with the introduction. Spawn records also fill the map from scene keys to object ids, through
 * which AddressOf finds the target of a call.
 */
#include "clients/bare_client.h"

#include <atomic>

#include "engine/net/transports/half_open_guard.h"
#include "engine/net/transports/udp_transport.h"
#include "transport/adapter/nerivo.h"

#include "core/messages/connection_messages.h"
#include "engine/base/crypto.h"
#include "engine/net/broadcast.h"
#include "engine/net/objects/spawn_record.h"
#include "housing/house_owner_key.h"
#include "measure.h"

namespace pimlet {
namespace {

constexpr double PING_INTERVAL = 1;
constexpr int32_t DEFAULT_SKIN = 0;
constexpr int16_t NO_LEADERBOARD_ENTRY = -1;

// The constructor reads this, so DialOver affects only clients made after it. Anything but
// "nerivo" means UDP.
std::string s_scheme = "udp";

// A null loop chooses UDP. Otherwise the transport keeps the bare pointer in its callback, so the
// loop must outlive it.
std::unique_ptr<Transport> MakeTransport(SteppedLoop* nerivoLoop) {
    if (!nerivoLoop) return std::make_unique<UdpTransport>();
    return std::make_unique<Nerivo>(nerivo::NerivoConfig{}, [nerivoLoop] { return nerivoLoop->MakeLoop(); });
}

// Households of a few players each, every one from a loopback address of its own: the server holds one address to a
// few connections, a few handshakes under way and a few new leaderboard entries at a time, as it would a real machine.
// The crowd all arrives at once, so a household is no more than the handshakes that one address may have under way.
std::string NextSourceAddress() {
    constexpr int PLAYERS_PER_HOUSEHOLD = HalfOpenGuard::PER_ADDRESS, ADDRESSES_PER_BLOCK = 250;
    static std::atomic<int> s_clients = 0;
    const int household = s_clients++ / PLAYERS_PER_HOUSEHOLD;
    return fmt::format("127.1.{}.{}", household / ADDRESSES_PER_BLOCK, household % ADDRESSES_PER_BLOCK + 1);
}

} // namespace

// The transport is made from m_nerivoLoop, and members are initialized in the order they are
// declared, so the loop has to be declared before it. That also destroys the transport first.
BareClient::BareClient(const TownFacts& town, uint16_t port, Identity identity)
    : m_town(town),
      m_identity(std::move(identity)),
      m_nerivoLoop(s_scheme == "nerivo" ? std::make_unique<SteppedLoop>() : nullptr),
      m_transport(MakeTransport(m_nerivoLoop.get())),
      m_link(*m_transport, NetSide::Client, NO_CLIENT, MessageLink::MAX_QUEUED_BYTES) {
    m_transport->Initialize(*this);
    if (auto* udp = dynamic_cast<UdpTransport*>(m_transport.get())) udp->SetClientSourceAddress(NextSourceAddress());
    if (auto* nerivo = dynamic_cast<Nerivo*>(m_transport.get())) nerivo->SetClientSourceAddress(NextSourceAddress());
    m_transport->SetClientAddress("127.0.0.1");
    m_transport->SetPort(port);
}

void BareClient::DialOver(std::string scheme) {
    s_scheme = std::move(scheme);
}

// The count wraps round at 32 bits, so compare readings by unsigned subtraction, which stays right
// across one wrap.
uint32_t BareClient::ReceivedBytes() const {
    if (const auto* udp = dynamic_cast<const UdpTransport*>(m_transport.get()))
        return udp->GetReceivedBytes(NetSide::Client);
    return static_cast<uint32_t>(m_nerivoLoop->ReceivedBytes());
}

double BareClient::TransportTime() const {
    return WallTime();
}

void BareClient::Step(double now) {
    if (m_nerivoLoop) m_nerivoLoop->Step();
    // The exchange returns the old value, so the connection is started on the first Step alone,
    // after the constructor has set addresses and port.
    if (!std::exchange(m_started, true)) m_transport->StartConnection(NetSide::Client);
    m_transport->IterateIncoming(NetSide::Client);
    // Incoming events come first because they are what sets m_dropped. A dropped client still
    // takes them in, but no longer acts or sends.
    if (m_dropped) return;

    if (HasJoined()) Act(now);
    if (m_clientId != NO_CLIENT && now >= m_nextPing) {
        // Counted from now and not from the time it was due, so a late Step brings no burst: a
        // ping due at 5.0 and sent at 5.4 is followed by one at 6.4.
        m_nextPing = now + PING_INTERVAL;
        Send(Channel::Unreliable, StartMessage(MessageKind::Ping)(now, uint16_t{0}));
    }
    m_link.Flush();
    m_transport->IterateOutgoing(NetSide::Client);
    if (m_nerivoLoop) m_nerivoLoop->Step(); // Sends what was handed over, as ENet sends at once.
}

BareClient::Address BareClient::AddressOf(const TownFacts::Place& place, uint8_t number) const {
    const auto found = m_objectIdBySceneKey.find(place.sceneKey);
    // A scene key with no spawn seen yet gives object id 0, with the component and number still
    // filled in.
    return {found == m_objectIdBySceneKey.end() ? 0 : found->second, place.componentIndex, number};
}

BareClient::Address BareClient::AddressOf(const CallName& call) const {
    const auto found = m_town.places.find(call.component);
    return found == m_town.places.end() ? Address{} : AddressOf(found->second, call.number);
}

void BareClient::SendPose(uint32_t objectId, const StreamedPose& pose) {
    // Poses are stamped in the server's time, so this has to wait for Welcome to set the offset.
    const PoseEntry entry{objectId, ToStamp(WallTime() + m_networkTimeOffset), pose};
    WireWriter message = StartPoseMessage(entry.stamp);
    entry.Write(message);
    Send(Channel::Unreliable, message);
}

void BareClient::OnClientConnectionState(LocalConnectionState state) {
    m_dropped |= state == LocalConnectionState::Stopped;
    if (state != LocalConnectionState::Started) return;
    const GameVersion version = m_town.version;
    Send(Channel::Reliable, ComposeBroadcast(VersionRequestBroadcast{version.Major, version.Minor, version.Patch}));
}

void BareClient::OnClientReceivedData(ByteSpan datagram, Channel channel) {
    // Once set, m_dropped stays set. It is the link that can refuse a datagram here, as the
    // callback accepts each message.
    m_dropped |= !m_link.Receive(datagram, channel, [this](ByteSpan message) {
        Receive(WireReader(message));
        return true;
    });
}

void BareClient::Receive(WireReader message) {
    switch (message.Take<MessageKind>()) {
        case MessageKind::Welcome:
            m_clientId = message.Take<int32_t>();
            // If Welcome says 100 when the local clock reads 40, the offset is 60, and a pose sent
            // at 45 is stamped 105.
            m_networkTimeOffset = message.Take<double>() - WallTime();
            return Send(Channel::Reliable, StartMessage(MessageKind::Ready));
        case MessageKind::Spawn: return ReceiveSpawn(message);
        case MessageKind::Call: return ReceiveCall(message);
        case MessageKind::Poses: return OnPoses(message);
        default: return;
    }
}

void BareClient::ReceiveSpawn(WireReader& message) {
    // One message may carry several records. Reading stops once the client has joined, even
    // partway through, which spares a large crowd the work; objects spawned later are not in the
    // map.
    while (!HasJoined() && !message.AtEnd()) {
        const auto record = message.Take<SpawnRecord>();
        // Avatars share the key ON_AVATAR, so other players' are left out here, and the client's
        // own is entered below once its owner is known to match.
        if (record.origin.sceneKey != TownFacts::ON_AVATAR) m_objectIdBySceneKey[record.origin.sceneKey] = record.id;
        if (record.ownerId != m_clientId) continue;
        m_objectIdBySceneKey[TownFacts::ON_AVATAR] = m_avatarId = record.id;
        Call(calls::INIT_PLAYER, NO_LEADERBOARD_ENTRY, std::string(), m_identity.points);
    }
}

void BareClient::ReceiveCall(WireReader& message) {
    const auto address = message.Take<Address>();
    // Until the client has joined, this request is answered here; other calls, and this one later
    // on, go to OnCall.
    if (!HasJoined() && address == AddressOf(calls::ASK_CHARACTER_DATA)) return IntroduceOneself();
    OnCall(address, message);
}

void BareClient::IntroduceOneself() {
    // The key is derived from the name, so a client that returns under the same name presents the
    // same key.
    Call(calls::REGISTER_OWNER_KEY, ToHex(Sha256(Name())).substr(0, HouseOwnerKey::KEY_LENGTH));
    Call(calls::ASK_TICK_RATE);
    Call(calls::ASK_LEADERBOARD);
    Call(calls::SPAWN_CHARACTER, DEFAULT_SKIN, Name());
}

} // namespace pimlet
