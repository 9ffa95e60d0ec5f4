/*
 * Create ties a root's components to one shared record, whose component indices and member numbers
 * address values and calls in messages. An object is attached, then started, and each side is
 * stopped separately, so on a host both sides share the record. Changes flow from MarkChanged
 * through the server's replicator to WriteChanges, and ReadValues applies them at the other end.
 * Calls go out through Send, which holds them until Announce, and come in through ReceiveCall.
 */
#include "engine/net/objects/net_object.h"

#include "engine/net/net_transform.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/server_replicator.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

std::shared_ptr<NetObject> NetObject::Create(NetworkManager& network, SceneObject& root, Origin origin,
                                             const std::vector<NetComponent*>& components) {
    auto object = std::make_shared<NetObject>();
    object->m_network = &network;
    object->m_root = &root;
    object->m_origin = std::move(origin);
    for (NetComponent* component : components) {
        component->m_netObject = object;
        // The index is the component's place in the list and travels as one byte, so both ends
        // have to list the components in the same order.
        component->m_index = static_cast<uint8_t>(object->m_components.size());
        object->m_components.emplace_back(component);
        // The first NetTransform found is the one whose poses are streamed; further ones are not.
        if (!object->m_transform) object->m_transform = dynamic_cast<NetTransform*>(component);
    }
    return object;
}

void NetObject::WriteAddress(WireWriter& wire, const NetComponent& component) {
    wire(component.ObjectId(), component.m_index);
}

bool NetObject::IsOwnedHere() const {
    // The test against NO_CLIENT keeps an unowned object from counting as owned here should the
    // client's own id be NO_CLIENT too.
    return RunsOn(NetSide::Client) && m_ownerId != NO_CLIENT && m_ownerId == m_network->Client().ClientId();
}

NetworkManager& NetObject::Network() const {
    return *m_network;
}

SceneObject* NetObject::Root() const {
    return m_root.Get();
}

NetComponent* NetObject::ComponentAt(size_t index) const {
    // The index may come straight from a message, so one past the end gives null. A destroyed
    // component also gives null but keeps its slot, so the indices after it do not shift.
    return index < m_components.size() ? m_components[index].Get() : nullptr;
}

NetTransform* NetObject::StreamedTransform() const {
    return m_transform.Get();
}

std::vector<uint8_t> NetObject::ServerCallNumbers(const NetComponent& component) {
    std::vector<uint8_t> numbers;
    for (const RemoteCall* call : component.m_calls) {
        if (call->m_rules.runsOn == NetSide::Server) numbers.push_back(call->m_number);
    }
    return numbers;
}

void NetObject::ForEachComponent(const std::function<void(NetComponent&)>& visit) const {
    for (const Ref<NetComponent>& component : m_components) {
        if (component) visit(*component);
    }
}

void NetObject::ForEachSynced(const std::function<void(SyncedMember&)>& visit) const {
    ForEachComponent([&](NetComponent& component) {
        for (SyncedMember* member : component.m_synced) visit(*member);
    });
}

void NetObject::Attach(NetSide side, uint32_t id, int ownerId) {
    m_id = id;
    m_ownerId = ownerId;
    m_running[static_cast<size_t>(side)] = true;
}

void NetObject::Start(NetSide side) {
    // Any callback may stop the object again, and the rest must then not hear of a start.
    const auto notify = [&](void (NetComponent::*callback)()) {
        ForEachComponent([&](NetComponent& component) {
            if (RunsOn(side)) (component.*callback)();
        });
    };
    if (!RunsOn(side)) return;
    // On a host the side that starts second finds the other one started. The server's start calls
    // OnStartNetwork and OnStartServer, and the client's then calls OnStartClient alone.
    const bool first = !m_started[0] && !m_started[1];
    // Set before the callbacks, so that a Stop from inside one still runs the matching stop
    // callbacks.
    m_started[static_cast<size_t>(side)] = true;
    if (first) notify(&NetComponent::OnStartNetwork);
    notify(side == NetSide::Server ? &NetComponent::OnStartServer : &NetComponent::OnStartClient);
}

void NetObject::Stop(NetSide side) {
    // The exchange keeps a Stop made from inside a stop callback from running the callbacks twice,
    // and an object that was attached but never started gets none.
    if (std::exchange(m_started[static_cast<size_t>(side)], false)) {
        ForEachComponent(side == NetSide::Server ? &NetComponent::OnStopServer : &NetComponent::OnStopClient);
        if (!m_started[0] && !m_started[1]) ForEachComponent(&NetComponent::OnStopNetwork);
    }
    // Cleared last, so RunsOn still answers true while the stop callbacks run.
    m_running[static_cast<size_t>(side)] = false;
}

void NetObject::Reset() {
    m_id = 0;
    m_ownerId = NO_CLIENT;
    m_announced = m_changed = false;
    m_waitingCalls.clear();
    ForEachComponent([](NetComponent& component) {
        // A kept call left here would be written into the spawn of the object's next life.
        for (RemoteCall* call : component.m_calls) call->m_last.Clear();
    });
    ForEachSynced([](SyncedMember& member) {
        member.m_changed = false;
        // Zero lets the first change of the next life go out without waiting for an interval.
        member.m_nextSendTime = 0;
        member.Reset();
    });
}

void NetObject::Announce() {
    // Has to come first, or Send would put each call back among the waiting ones.
    m_announced = true;
    for (Outgoing& call : std::exchange(m_waitingCalls, {})) Send(std::move(call));
}

void NetObject::Send(Outgoing call) {
    if (!m_announced) {
        m_waitingCalls.push_back(std::move(call));
    } else if (call.target) {
        m_network->Server().Queue(*call.target, call.channel, call.message.Bytes());
    } else {
        m_network->Server().QueueForObservers(call.channel, call.message.Bytes(), call.except);
    }
}

void NetObject::MarkChanged() {
    // Only the first change is noted with the replicator; further ones find m_changed set until
    // WriteChanges clears it.
    if (!std::exchange(m_changed, true)) m_network->Server().Replicator().NoteChanged(m_id);
}

void NetObject::ForgetChanges() {
    WireWriter unsent;
    ForEachSynced([&](SyncedMember& member) {
        // The written bytes are thrown away; WriteChanges is called only for its effect on the
        // member.
        if (std::exchange(member.m_changed, false)) member.WriteChanges(unsent);
    });
}

bool NetObject::WriteChanges(WireWriter& wire, double now) {
    m_changed = false;
    WireWriter value;
    ForEachSynced([&](SyncedMember& member) {
        if (!member.m_changed) return;
        if (now < member.m_nextSendTime) {
            // Raised again for a member that has to wait, so that the caller learns to come back.
            // With an interval of 0.1, a member sent at 5.0 and changed at 5.05 is held until the
            // first call at 5.1 or later.
            m_changed = true;
            return;
        }
        member.m_changed = false;
        member.m_nextSendTime = now + member.m_sendInterval;
        value.Clear();
        member.WriteChanges(value);
        // Each value goes into a block of its own, so that ReadValues can step over one whose
        // component is gone.
        wire(member.m_component->m_index, member.m_number).WriteBlock(value.Bytes());
    });
    return m_changed;
}

void NetObject::WriteAllValues(WireWriter& wire) const {
    WireWriter value;
    ForEachSynced([&](SyncedMember& member) {
        value.Clear();
        member.WriteAll(value);
        wire(member.m_component->m_index, member.m_number).WriteBlock(value.Bytes());
    });
}

void NetObject::ReadValues(ByteSpan values, bool initial, Notifications& notifications) {
    // The first flag is false on a host, where the object already belongs to the server in this
    // process.
    const SyncedMember::Delivery delivery{!RunsOn(NetSide::Server), initial, notifications};
    for (WireReader wire(values); !wire.AtEnd();) {
        const NetComponent* component = ComponentAt(wire.Take<uint8_t>());
        const auto number = wire.Take<uint8_t>();
        WireReader value(wire.ReadBlock(), m_network.Get());
        if (!component || !wire.Ok()) continue;
        for (SyncedMember* member : component->m_synced) {
            if (member->m_number == number) member->Read(value, delivery);
        }
    }
}

void NetObject::WriteKeptCalls(WireWriter& wire) const {
    ForEachComponent([&](NetComponent& component) {
        for (const RemoteCall* call : component.m_calls) {
            // An empty message means that no call is kept. The blocks are what
            // ClientReplicator::RunKeptCalls reads back.
            if (call->m_last.Size() > 0) wire.WriteBlock(call->m_last.Bytes());
        }
    });
}

void NetObject::ReceiveCall(Connection* sender, Channel channel, WireReader& wire) {
    NetComponent* component = ComponentAt(wire.Take<uint8_t>());
    const auto number = wire.Take<uint8_t>();
    // A call with a sender runs only where the object runs on the server side, and one without
    // only where it runs on the client side. On a host this tells the two directions apart.
    if (!component || !wire.Ok() || !RunsOn(sender ? NetSide::Server : NetSide::Client)) return;
    const auto call = std::ranges::find(component->m_calls, number, &RemoteCall::m_number);
    if (call == component->m_calls.end()) return;
    // Set before Receive, so that it is in place while the call runs.
    component->m_callChannel = channel;
    (*call)->Receive(sender, wire);
}

} // namespace pimlet
