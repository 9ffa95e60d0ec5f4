// The least that is a player to a server: a UDP socket of its own, the handshake, an avatar, calls and poses. It keeps
// no scene, so one process can be a thousand of them.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>

#include "clients/calls.h"
#include "clients/stepped_loop.h"
#include "engine/net/link/message_link.h"
#include "engine/net/link/protocol.h"
#include "engine/net/transport.h"
#include "town_facts.h"

namespace pimlet {

class BareClient : private TransportListener {
public:
    struct Identity {
        std::string name;
        int16_t points = 0;
    };

    BareClient(const TownFacts& town, uint16_t port, Identity identity);
    virtual ~BareClient() = default;

    // The transport of the clients that are made from now on: udp or nerivo.
    static void DialOver(std::string scheme);

    // One frame: reads, acts and sends. The first one connects.
    void Step(double now);

    bool HasJoined() const { return m_avatarId != 0; }
    bool WasDropped() const { return m_dropped; }

protected:
    struct Address {
        uint32_t objectId = 0;
        uint8_t componentIndex = 0;
        uint8_t number = 0;

        void Serialize(auto& wire) { wire(objectId, componentIndex, number); }
        bool operator==(const Address&) const = default;
    };

    // Every frame once it has an avatar.
    virtual void Act(double now) = 0;
    virtual void OnCall(const Address&, WireReader& /*arguments*/) {}
    virtual void OnPoses(WireReader&) {}

    Address AddressOf(const TownFacts::Place& place, uint8_t number) const;
    Address AddressOf(const CallName& call) const;
    void Call(const CallName& call, const auto&... arguments) {
        Send(Channel::Reliable, StartMessage(MessageKind::Call)(AddressOf(call), arguments...));
    }
    void SendPose(uint32_t objectId, const StreamedPose& pose);
    void Send(Channel channel, const WireWriter& message) { m_link.Queue(channel, message.Bytes()); }

    const TownFacts& Town() const { return m_town; }
    const Identity& GetIdentity() const { return m_identity; }
    const std::string& Name() const { return m_identity.name; }
    uint32_t AvatarId() const { return m_avatarId; }
    // The server's clock less this one's, as the server told it on joining.
    double NetworkTimeOffset() const { return m_networkTimeOffset; }
    // What the line has carried to this client, with every header from IP's on. It wraps at 4 GB.
    uint32_t ReceivedBytes() const;

private:
    void OnClientConnectionState(LocalConnectionState state) override;
    void OnClientReceivedData(ByteSpan datagram, Channel channel) override;
    double TransportTime() const override;

    void Receive(WireReader message);
    void ReceiveSpawn(WireReader& message);
    void ReceiveCall(WireReader& message);
    void IntroduceOneself();

    const TownFacts& m_town;
    Identity m_identity;
    std::unique_ptr<SteppedLoop> m_nerivoLoop; // Over nerivo://.
    std::unique_ptr<Transport> m_transport;
    MessageLink m_link;
    std::unordered_map<uint64_t, uint32_t> m_objectIdBySceneKey;
    int32_t m_clientId = NO_CLIENT;
    uint32_t m_avatarId = 0;
    double m_networkTimeOffset = 0;
    double m_nextPing = 0;
    bool m_started = false;
    bool m_dropped = false;
};

} // namespace pimlet
