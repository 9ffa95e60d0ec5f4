/*
 * Messages from the server are read here and applied to objects found by id, and QueuePoses sends
 * back the poses of the transforms that this client drives. Spawns and values are applied for a
 * whole message before the collected callbacks run. m_sceneObjects holds the scene's own objects
 * by key for spawns to claim, so FindSceneObjects has to run before they arrive. m_driven
 * remembers what was last sent for each driven transform. On a host the objects are the server's
 * own, so the scene search and the pose handling are skipped.
 */
#include "engine/net/objects/client_replicator.h"

#include "engine/base/log.h"
#include "engine/net/net_transform.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/spawn_record.h"
#include "engine/scene/scene_object.h"

namespace pimlet {
namespace {

// After this many ticks without a change the last pose is sent once more, reliably.
constexpr int TICKS_UNTIL_REST = 3;

} // namespace

void ClientReplicator::Pending::Notify() const {
    for (const auto& notify : notifications) {
        // Tested before each callback, not once, because an earlier one may have stopped the
        // object.
        if (object->RunsOn(NetSide::Client)) notify();
    }
}

void ClientReplicator::FindSceneObjects() {
    if (m_network.IsServerStarted()) return;
    for (const auto& object : m_network.Objects().FindSceneObjects()) {
        m_sceneObjects[object->GetOrigin().sceneKey] = object;
    }
}

void ClientReplicator::StopAll() {
    m_network.Objects().StopAll(NetSide::Client);
    m_sceneObjects.clear();
    m_driven.clear();
}

NetObjectTable::Pointer ClientReplicator::Resolve(const SpawnRecord& record) {
    const auto existing = m_network.Objects().Find(record.id);
    // A host's client takes the server's object as it is, and only once: when it already runs on
    // the client side the spawn is ignored.
    if (m_network.IsServerStarted()) return existing && !existing->RunsOn(NetSide::Client) ? existing : nullptr;
    // A plain client refuses an id that is already in use, the id 0 and a position that is not
    // finite.
    if (existing || record.id == 0 || !IsFinite(record.position)) return nullptr;
    if (record.origin.sceneKey == 0) {
        return m_network.Objects().TakeFromPool(record.origin.templateName, record.position, record.rotation);
    }

    const auto found = m_sceneObjects.find(record.origin.sceneKey);
    if (found != m_sceneObjects.end() && found->second->Root() && !found->second->IsRunning()) return found->second;
    Log::Warning("[Network] The server's scene has a networked object ({}) that this game's does not", record.id);
    return nullptr;
}

void ClientReplicator::ReceiveSpawn(WireReader& wire) {
    struct Arrival : Pending {
        SpawnRecord record;
    };
    std::vector<Arrival> arrivals;
    while (!wire.AtEnd()) {
        auto record = wire.Take<SpawnRecord>();
        const auto object = wire.Ok() ? Resolve(record) : nullptr;
        if (!object) continue;
        // A host's object already runs on the server side and is left alone, as is a scene object.
        if (!object->IsFromScene() && !object->IsRunning()) object->Root()->SetActive(true);
        m_network.Objects().Attach(object, NetSide::Client, record.id, record.ownerId);
        arrivals.push_back({{object}, std::move(record)});
    }

    // Objects that come together may refer to each other, so each step is done for all before the next.
    for (Arrival& arrival : arrivals) {
        arrival.object->ReadValues(arrival.record.values.bytes, true, arrival.notifications);
        if (!m_network.IsServerStarted()) OpenStream(*arrival.object, arrival.record.streamedPose.bytes);
    }
    // OnStartClient runs with the first values already in place, then the change callbacks follow,
    // and the kept calls come last.
    for (const Arrival& arrival : arrivals) arrival.object->Start(NetSide::Client);
    for (const Arrival& arrival : arrivals) arrival.Notify();
    for (const Arrival& arrival : arrivals) RunKeptCalls(arrival.record.keptCalls.bytes);
}

void ClientReplicator::OpenStream(const NetObject& object, ByteSpan poseMessage) {
    WireReader wire(poseMessage);
    // The spawn carries a whole pose message, so its kind and stamp have to be read before the
    // entry.
    wire.Take<MessageKind>();
    const PoseStamp messageStamp = ReadMessageStamp(wire);
    const PoseEntry entry = PoseEntry::Read(wire, messageStamp);
    NetTransform* transform = object.StreamedTransform();
    if (!transform || !wire.Ok()) return;
    transform->StartFrom(entry);
    // The received entry counts as already sent and ticksUntilRest is 0, so nothing goes out until
    // the pose differs from it.
    if (transform->IsDrivenHere()) m_driven[object.Id()] = {transform, entry};
}

void ClientReplicator::RunKeptCalls(ByteSpan calls) {
    for (WireReader blocks(calls); !blocks.AtEnd();) {
        WireReader call(blocks.ReadBlock(), &m_network);
        // ReceiveCall expects the object's id next, so the kind is taken off first.
        call.Take<MessageKind>();
        ReceiveCall(Channel::Reliable, call);
    }
}

void ClientReplicator::ReceiveDespawn(WireReader& wire) {
    const auto id = wire.Take<uint32_t>();
    m_driven.erase(id);
    if (const auto object = m_network.Objects().Find(id)) m_network.Objects().Stop(object, NetSide::Client);
}

void ClientReplicator::ReceiveValues(WireReader& wire) {
    std::vector<Pending> changes;
    while (!wire.AtEnd()) {
        const auto object = m_network.Objects().Find(wire.Take<uint32_t>());
        // Read before the object is tested, so that the values of an unknown object are stepped
        // over and the next id is found.
        const ByteSpan values = wire.ReadBlock();
        if (!object || !object->RunsOn(NetSide::Client)) continue;
        object->ReadValues(values, false, changes.emplace_back(Pending{object}).notifications);
    }
    for (const Pending& change : changes) change.Notify();
}

void ClientReplicator::ReceiveCall(Channel channel, WireReader& wire) {
    if (const auto object = m_network.Objects().Find(wire.Take<uint32_t>()))
        object->ReceiveCall(nullptr, channel, wire);
}

void ClientReplicator::ReceivePoses(Channel channel, WireReader& wire) {
    if (m_network.IsServerStarted()) return;
    const PoseStamp messageStamp = ReadMessageStamp(wire);
    while (!wire.AtEnd()) {
        const PoseEntry entry = PoseEntry::Read(wire, messageStamp);
        const auto object = wire.Ok() ? m_network.Objects().Find(entry.objectId) : nullptr;
        NetTransform* transform = object ? object->StreamedTransform() : nullptr;
        // A pose for an object driven here is dropped, as it would pull the object back to an
        // older place. The reliable channel marks a resting pose, matching how QueuePose sends its
        // last one.
        if (transform && !transform->IsDrivenHere()) transform->Receive(entry, channel == Channel::Reliable);
    }
}

void ClientReplicator::QueuePoses() {
    for (auto& [id, driven] : m_driven) {
        if (driven.transform) QueuePose(driven);
    }
}

void ClientReplicator::QueuePose(Driven& driven) {
    const StreamedPose pose = driven.transform->Sample();
    const bool moved = pose != driven.sent.pose;
    if (moved) {
        driven.sent.pose = pose;
        // Stamps of new poses strictly increase even if the network clock stalls or steps back:
        // after 500, a clock at 498 gives 501.
        driven.sent.stamp = std::max(ToStamp(m_network.Time().NetworkTime()), driven.sent.stamp + 1);
        // With a count of 3, a last move on tick 10 leaves ticks 11 and 12 silent. Tick 13 brings
        // the count to 0 and repeats the pose reliably under its old stamp, and from tick 14 on
        // nothing is sent until it moves.
        driven.ticksUntilRest = TICKS_UNTIL_REST;
    } else if (driven.ticksUntilRest == 0 || --driven.ticksUntilRest > 0) {
        return;
    }
    WireWriter message = StartPoseMessage(driven.sent.stamp);
    driven.sent.Write(message);
    m_network.Client().Queue(moved ? Channel::Unreliable : Channel::Reliable, message.Bytes());
}

} // namespace pimlet
