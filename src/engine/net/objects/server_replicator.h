// The server's half of keeping networked objects alike everywhere: spawns, despawns, synced values and poses.
#pragma once

#include <array>

#include "engine/base/worker_pool.h"
#include "engine/net/objects/net_object_table.h"
#include "engine/net/streaming/pose_relay.h"

namespace pimlet {

struct ClientConnection;

class ServerReplicator {
public:
    explicit ServerReplicator(NetworkManager& network);

    void StartSceneObjects();
    void StopAll();

    SceneObject* TakeFromPool(const std::string& templateName, Vec3 position, Quat rotation);
    void Spawn(SceneObject& root, Connection* owner);
    void Despawn(SceneObject& root);
    void DespawnObjectsOf(Connection& owner);

    void NoteChanged(uint32_t objectId) { m_changed.push_back(objectId); }
    void ReceiveCall(Connection& sender, Channel channel, WireReader& wire);
    void ReceivePoses(const Connection& sender, Channel channel, WireReader& wire);

    // Queues what all clients get alike.
    void BeginTick();
    // Chooses the tick's poses for all these clients ahead, on a few threads when there is a crowd, while the clients
    // are flushed one by one. Clients of this process are left out, as they get no poses.
    void ChoosePoses(std::span<ClientConnection* const> observers, size_t largestMessage);
    void QueuePoses(ClientConnection& client, size_t largestMessage);
    // One spawn message with every object.
    WireWriter DescribeWorld() const;

private:
    struct Stream {
        Ref<NetTransform> transform;
        uint32_t slot;
        int controllerId;
        PoseStamp newestFromController = -1;
        // Where the transform and its object's pose lie, only ever asked for ahead of a pose and never read: the
        // reference above says whether they are still there.
        std::array<const void*, 3> memory{};
    };

    void Despawn(const NetObjectTable::Pointer& object);
    void DespawnDestroyed();
    void OpenStream(const NetObject& object);
    void Describe(const NetObject& object, WireWriter& wire) const;
    void QueueChanges();
    void SamplePoses();
    Stream* FindStream(uint32_t objectId);
    const Stream* FindStream(uint32_t objectId) const;

    NetworkManager& m_network;
    uint32_t m_nextId = 1;
    std::vector<uint32_t> m_changed;
    // In the order of their objects' ids, which only grow, and those ids beside them: every pose that a client sends
    // is looked up among a few kilobytes that stay in the cache.
    std::vector<uint32_t> m_streamIds;
    std::vector<Stream> m_streams;
    PoseRelay m_relay;
    std::vector<PoseViewer*> m_viewers;
    // After the relay, so that it is destroyed first and finishes what it was given.
    WorkerPool m_packers;
};

} // namespace pimlet
