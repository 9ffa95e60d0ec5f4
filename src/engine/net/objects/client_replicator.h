// The client's half of keeping networked objects alike everywhere: it builds and updates the copies, and sends the
// poses of what it owns. A host's client has no copies to build, and only hears the callbacks.
#pragma once

#include <map>

#include "engine/net/objects/net_object_table.h"
#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

struct SpawnRecord;

class ClientReplicator {
public:
    explicit ClientReplicator(NetworkManager& network) : m_network(network) {}

    void FindSceneObjects();
    void StopAll();

    void ReceiveSpawn(WireReader& wire);
    void ReceiveDespawn(WireReader& wire);
    void ReceiveValues(WireReader& wire);
    void ReceiveCall(Channel channel, WireReader& wire);
    void ReceivePoses(Channel channel, WireReader& wire);

    void QueuePoses();

private:
    struct Driven {
        Ref<NetTransform> transform;
        PoseEntry sent;
        int ticksUntilRest = 0;
    };

    // Callbacks for one object, to be run once everything that came with them has been applied.
    struct Pending {
        NetObjectTable::Pointer object;
        NetObject::Notifications notifications;

        void Notify() const;
    };

    NetObjectTable::Pointer Resolve(const SpawnRecord& record);
    void OpenStream(const NetObject& object, ByteSpan poseMessage);
    void RunKeptCalls(ByteSpan calls);
    void QueuePose(Driven& driven);

    NetworkManager& m_network;
    std::map<uint64_t, NetObjectTable::Pointer> m_sceneObjects;
    std::map<uint32_t, Driven> m_driven;
};

} // namespace pimlet
