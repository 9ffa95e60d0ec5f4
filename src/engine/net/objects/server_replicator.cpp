/*
 * Gives objects their ids on the server, tells clients of spawns and despawns, and streams values
 * and poses. Spawn attaches and starts an object, opens a stream if it has a streamed transform,
 * and queues its description; Despawn undoes this in both the table and the stream lists. Each
 * tick BeginTick queues what is the same for everyone, then ChoosePoses and QueuePoses serve the
 * clients one by one from the relay. Poses enter the relay from SamplePoses for objects driven in
 * this process and from ReceivePoses for those driven by a remote client. The stream vectors are
 * parallel and sorted by id, so each insertion or removal must touch both at the same index.
 */
#include "engine/net/objects/server_replicator.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/net/link/client_connection.h"
#include "engine/net/net_transform.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/spawn_record.h"
#include "engine/scene/scene_object.h"

namespace pimlet {
namespace {

// Below this many viewers the threads cost more than they save, and the poses are chosen as each client is flushed.
constexpr size_t CHOOSE_AHEAD_FROM = 100;

// The first component may sit on a child, so the whole hierarchy is searched, inactive parts too.
// The object counts only if the given root is its own: a parent that merely contains a networked
// object gives null.
NetObjectTable::Pointer NetObjectAt(SceneObject& root) {
    const NetComponent* component = root.GetInChildren<NetComponent>(Inactive::Include);
    const auto object = component ? NetObject::Of(*component) : nullptr;
    return object && object->Root() == &root ? object : nullptr;
}

// The threads that choose a crowd's poses, besides the main thread: a few, and fewer on a small machine.
size_t PackerCount() {
    // hardware_concurrency may return 0 when it does not know. Both 0 and 1 give no extra thread,
    // 2 gives one, and 4 or more give three.
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4) - 1;
}

} // namespace

ServerReplicator::ServerReplicator(NetworkManager& network) : m_network(network), m_packers(PackerCount(), "poses") {}

void ServerReplicator::StartSceneObjects() {
    m_nextId = 1;
    // All objects are attached before the first one starts, so a start callback can already find
    // the others by id. They count as announced from the outset, and so calls made while starting
    // are sent at once and not held back for a spawn message.
    const auto objects = m_network.Objects().FindSceneObjects();
    for (const auto& object : objects) {
        m_network.Objects().Attach(object, NetSide::Server, m_nextId++, NO_CLIENT);
        object->Announce();
    }
    for (const auto& object : objects) {
        object->Start(NetSide::Server);
        // A start callback may have stopped the object again, and then it must not get a stream.
        if (object->RunsOn(NetSide::Server)) OpenStream(*object);
    }
}

void ServerReplicator::StopAll() {
    // The objects stop while the streams still exist, as their callbacks may despawn others. The
    // relay is settled before it is replaced, because Choose may have given work on it to the
    // packers.
    m_network.Objects().StopAll(NetSide::Server);
    m_changed.clear();
    m_streamIds.clear();
    m_streams.clear();
    m_relay.Settle();
    m_relay = {};
}

SceneObject* ServerReplicator::TakeFromPool(const std::string& templateName, Vec3 position, Quat rotation) {
    const auto object = m_network.Objects().TakeFromPool(templateName, position, rotation);
    if (!object) return nullptr;
    object->Root()->SetActive(true);
    return object->Root();
}

void ServerReplicator::Spawn(SceneObject& root, Connection* owner) {
    const auto object = NetObjectAt(root);
    if (!m_network.IsServerStarted() || !object || object->IsRunning() || object->IsFromScene()) {
        Log::Warning("[Network] Cannot spawn {}: that takes a started server and an object from its pool", root.Name());
        return;
    }
    m_network.Objects().Attach(object, NetSide::Server, m_nextId++, owner ? owner->ClientId() : NO_CLIENT);
    // Ownership is noted before the start callbacks run, so that a despawn from within them finds
    // the entry and removes it.
    if (owner) owner->m_ownedObjects.emplace_back(&root);
    object->Start(NetSide::Server);
    // The object may have been despawned by its own start callbacks; describing it to clients now
    // would bring it back there.
    if (!object->RunsOn(NetSide::Server)) return;

    // The stream has to be open before Describe, which takes the object's newest pose from it.
    OpenStream(*object);
    WireWriter message = StartMessage(MessageKind::Spawn);
    Describe(*object, message);
    m_network.Server().QueueForObservers(Channel::Reliable, message.Bytes());
    // The spawn message already holds every value, so changes made while starting need not go out
    // again. Announcing comes after the message is queued: until then, calls for late joiners are
    // only kept and travel inside it.
    object->ForgetChanges();
    object->Announce();
}

void ServerReplicator::OpenStream(const NetObject& object) {
    NetTransform* transform = object.StreamedTransform();
    if (!transform) return;
    // NO_CLIENT as the controller means that the server drives the transform and SamplePoses reads
    // it each tick. Otherwise poses are accepted from the owner alone.
    const int controllerId = transform->IsOwnerDriven() ? object.OwnerId() : NO_CLIENT;
    const PoseEntry entry{object.Id(), ToStamp(m_network.Time().NetworkTime()), transform->Sample()};
    transform->StartFrom(entry);
    const uint32_t slot = m_relay.Add(entry, controllerId, object.IsFromScene());
    const auto [parent, scale] = transform->Object().PoseMemory();
    const Stream stream{transform, slot, controllerId, -1, {transform, parent, scale}};
    // The place is usually the end, but not always: if scene object 1 of 3 spawns object 4 while
    // it starts, the streams of 1 to 3 open later and must go in front of it.
    const auto at = std::ranges::lower_bound(m_streamIds, object.Id());
    const auto index = at - m_streamIds.begin();
    if (at != m_streamIds.end() && *at == object.Id()) {
        m_streams[index] = stream;
    } else {
        m_streamIds.insert(at, object.Id());
        m_streams.insert(m_streams.begin() + index, stream);
    }

    auto* owner = static_cast<ClientConnection*>(m_network.Server().Find(object.OwnerId()));
    // The first streamed object of an owner becomes its viewer's eye. Later ones leave that alone,
    // unless Despawn has cleared it.
    if (owner && !owner->viewer.eye) owner->viewer.eye = slot;
}

void ServerReplicator::Despawn(SceneObject& root) {
    // Scene objects are refused here. If their scene object is destroyed, DespawnDestroyed still
    // removes them through the other overload.
    if (const auto object = NetObjectAt(root); object && !object->IsFromScene()) Despawn(object);
}

void ServerReplicator::Despawn(const NetObjectTable::Pointer& object) {
    if (!object->RunsOn(NetSide::Server)) return;
    // Id, owner and root are read first, since the last Stop resets the object and may hand it to
    // the pool.
    const uint32_t id = object->Id();
    const int ownerId = object->OwnerId();
    const Ref<SceneObject> root = object->Root();
    // On a host the client's side stops while the server still runs the object; the second Stop is
    // then the one that removes it from the table.
    m_network.Objects().Stop(object, NetSide::Client);
    m_network.Objects().Stop(object, NetSide::Server);
    m_network.Server().QueueForObservers(Channel::Reliable, StartMessage(MessageKind::Despawn)(id).Bytes());

    auto* owner = static_cast<ClientConnection*>(m_network.Server().Find(ownerId));
    // References to objects that are gone are swept out as well, since a destroyed root can no
    // longer be told apart from them.
    if (owner) std::erase_if(owner->m_ownedObjects, [&](const auto& owned) { return !owned || owned == root; });
    if (const Stream* stream = FindStream(id)) {
        // The pointer leads into m_streams, so index, slot and eye are dealt with before the erase
        // makes it invalid.
        const auto index = stream - m_streams.data();
        m_relay.Remove(stream->slot);
        if (owner && owner->viewer.eye == stream->slot) owner->viewer.eye.reset();
        m_streamIds.erase(m_streamIds.begin() + index);
        m_streams.erase(m_streams.begin() + index);
    }
}

ServerReplicator::Stream* ServerReplicator::FindStream(uint32_t objectId) {
    const auto at = std::ranges::lower_bound(m_streamIds, objectId);
    return at != m_streamIds.end() && *at == objectId ? &m_streams[at - m_streamIds.begin()] : nullptr;
}

const ServerReplicator::Stream* ServerReplicator::FindStream(uint32_t objectId) const {
    return const_cast<ServerReplicator*>(this)->FindStream(objectId);
}

void ServerReplicator::DespawnObjectsOf(Connection& owner) {
    // Despawn erases from the owner's list, so the list is moved out before the loop. A despawn
    // may also destroy other owned objects, hence the check of each reference.
    for (const Ref<SceneObject>& owned : std::exchange(owner.m_ownedObjects, {})) {
        if (owned) Despawn(*owned);
    }
}

void ServerReplicator::DespawnDestroyed() {
    // Destroyed returns a copy, which lets Despawn change the table during the loop.
    for (const auto& object : m_network.Objects().Destroyed()) Despawn(object);
}

void ServerReplicator::Describe(const NetObject& object, WireWriter& wire) const {
    WireWriter values, pose, keptCalls;
    object.WriteAllValues(values);
    object.WriteKeptCalls(keptCalls);
    if (const Stream* stream = FindStream(object.Id())) {
        const PoseEntry& newest = m_relay.Newest(stream->slot);
        // The pose is packed as a complete message under its own stamp, so that the single stamp
        // byte in the entry is read back exactly. Without a stream the block stays empty.
        pose = StartPoseMessage(newest.stamp);
        newest.Write(pose);
    }
    const SceneObject& root = *object.Root();
    // The blocks only point into the local writers, so the record must be written out before this
    // function returns.
    wire(SpawnRecord{object.Id(),
                     object.OwnerId(),
                     object.GetOrigin(),
                     root.Position(),
                     root.Rotation(),
                     {values.Bytes()},
                     {pose.Bytes()},
                     {keptCalls.Bytes()}});
}

WireWriter ServerReplicator::DescribeWorld() const {
    WireWriter message = StartMessage(MessageKind::Spawn);
    for (const auto& object : m_network.Objects().All()) Describe(*object, message);
    return message;
}

void ServerReplicator::ReceiveCall(Connection& sender, Channel channel, WireReader& wire) {
    // An id that is not running is ignored, as a call can arrive after its object was despawned.
    if (const auto object = m_network.Objects().Find(wire.Take<uint32_t>()))
        object->ReceiveCall(&sender, channel, wire);
}

void ServerReplicator::ReceivePoses(const Connection& sender, Channel channel, WireReader& wire) {
    const double now = m_network.Time().NetworkTime();
    const PoseStamp messageStamp = ReadMessageStamp(wire);
    const PoseEntry entry = PoseEntry::Read(wire, messageStamp);
    Stream* stream = FindStream(entry.objectId);
    if (!wire.Ok() || !stream) return;

    // Poses may arrive late or twice. After stamp 500, another 500 or a 480 is dropped and 501
    // passes; the initial -1 lets a stamp of 0 through. The controller check comes first, so that
    // another client cannot move the stamp forward.
    if (stream->controllerId != sender.ClientId() || entry.stamp <= stream->newestFromController) return;
    stream->newestFromController = entry.stamp;
    // A crowd's avatars lie scattered in memory. What the pose will touch is asked for at once, so that it arrives
    // side by side while the relay takes the pose, rather than one piece after another.
    Tracked::Prefetch(stream->transform.TrackingId());
    for (const void* memory : stream->memory) __builtin_prefetch(memory);
    m_relay.Update(stream->slot, entry.pose, entry.stamp, now);
    NetTransform* transform = stream->transform.Get();
    if (!transform) return;
    transform->Object().PrefetchFollowers();
    // Without a client in this process no object is shown here, and a crowd's server need not ask each of them.
    const bool mayShow = m_network.IsClientStarted();
    // The transform gets the pose as the relay now holds it, the same one that Describe gives to
    // new clients.
    transform->Receive(m_relay.Newest(stream->slot), channel == Channel::Reliable, mayShow);
}

void ServerReplicator::BeginTick() {
    // Destroyed objects go first, so that no values or poses are queued for them. Sampling
    // precedes the relay's tick, so that the tick works with current poses.
    DespawnDestroyed();
    QueueChanges();
    SamplePoses();
    m_relay.BeginTick(m_network.Time().NetworkTime(), m_network.Time().TickRate(),
                      [this](ByteSpan rest) { m_network.Server().QueueForObservers(Channel::Reliable, rest); });
}

void ServerReplicator::QueueChanges() {
    WireWriter message = StartMessage(MessageKind::Values);
    const size_t emptySize = message.Size();
    WireWriter values;
    // The list is moved out because the loop refills it: an object whose WriteChanges returns true
    // still has something to send and is noted for the next tick. Ids despawned in the meantime
    // are skipped.
    for (const uint32_t id : std::exchange(m_changed, {})) {
        const auto object = m_network.Objects().Find(id);
        if (!object) continue;
        values.Clear();
        if (object->WriteChanges(values, m_network.Time().ElapsedTime())) m_changed.push_back(id);
        if (values.Size() > 0) message(id).WriteBlock(values.Bytes());
    }
    // With nothing written, the message is still as long as its start and is not sent.
    if (message.Size() > emptySize) m_network.Server().QueueForObservers(Channel::Reliable, message.Bytes());
}

void ServerReplicator::SamplePoses() {
    const double now = m_network.Time().NetworkTime();
    for (const Stream& stream : m_streams) {
        // This takes in the objects that the server drives and those of the client in this
        // process. Those of remote clients are left to ReceivePoses.
        const bool drivenHere =
            stream.controllerId == NO_CLIENT || stream.controllerId == m_network.Client().ClientId();
        if (drivenHere && stream.transform) m_relay.Update(stream.slot, stream.transform->Sample(), ToStamp(now), now);
    }
}

void ServerReplicator::ChoosePoses(std::span<ClientConnection* const> observers, size_t largestMessage) {
    m_viewers.clear();
    for (ClientConnection* client : observers) {
        if (!client->IsLocalClient()) m_viewers.push_back(&client->viewer);
    }
    // For a smaller number nothing is chosen ahead, and QueuePoses falls back to Fill for each
    // client.
    if (m_viewers.size() >= CHOOSE_AHEAD_FROM) m_relay.Choose(m_viewers, largestMessage, m_packers);
}

void ServerReplicator::QueuePoses(ClientConnection& client, size_t largestMessage) {
    const auto send = [&](ByteSpan poses) { client.link.Queue(Channel::Unreliable, poses); };
    if (!m_relay.SendChosen(client.viewer, send)) m_relay.Fill(client.viewer, largestMessage, send);
}

} // namespace pimlet
