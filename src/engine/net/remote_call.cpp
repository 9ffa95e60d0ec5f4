/*
 * Turns a call into a message, sends it to the right side, and decides on arrival whether its
 * handler may run. The Send functions check side and rights before Compose writes the address, the
 * number and the arguments. Receive applies the rules again where the message arrives, because the
 * sender's own checks do not bind the receiver.
 */
#include "engine/net/remote_call.h"

#include "engine/base/log.h"
#include "engine/net/net_component.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/net_object.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

RemoteCall::RemoteCall(NetComponent* component, uint8_t number, Rules rules, Handler handler)
    : m_component(component), m_number(number), m_rules(rules), m_handler(std::move(handler)) {
    for (const RemoteCall* other : component->m_calls) {
        if (other->m_number == number) Log::Error("[Network] A component declares call {} twice", number);
    }
    // The component keeps a bare pointer to this member, which is why calls cannot be copied. A
    // repeated number is only logged, and the call is added all the same.
    component->m_calls.push_back(this);
}

WireWriter RemoteCall::Compose(const WireWriter& arguments) const {
    WireWriter message = StartMessage(MessageKind::Call);
    NetObject::WriteAddress(message, *m_component);
    message(m_number).WriteBytes(arguments.Bytes());
    return message;
}

void RemoteCall::SendToServer(Channel channel, const WireWriter& arguments) const {
    if (!m_component->RequireClient()) return;
    if (m_rules.from == From::Owner && !m_component->IsOwner()) {
        Log::Warning("[Network] Cannot do this on {}: this client does not own it", m_component->Object().Name());
        return;
    }
    m_component->Network().Client().Queue(channel, Compose(arguments).Bytes());
}

void RemoteCall::SendToClient(const Connection* target, Channel channel, const WireWriter& arguments) const {
    // A null target is normal: SendToOwner passes one on when the object has no owner.
    if (!m_component->RequireServer() || !target) return;
    m_component->m_netObject->Send({channel, Compose(arguments), target->ClientId()});
}

void RemoteCall::SendToOwner(const WireWriter& arguments) const {
    SendToClient(m_component->Owner(), Channel::Reliable, arguments);
}

void RemoteCall::SendToObservers(Channel channel, const WireWriter& arguments) {
    if (!m_component->RequireServer()) return;
    NetObject& object = *m_component->m_netObject;
    WireWriter message = Compose(arguments);
    // Each call overwrites the one before, so late joiners get only the newest. The copy must be
    // made before the message is moved into Send below.
    if (Has(To::LateJoiners)) m_last = message;
    // A kept call that is made before the spawn goes out arrives with the spawn.
    if (object.IsAnnounced() || !Has(To::LateJoiners)) {
        object.Send({channel, std::move(message), std::nullopt, Has(To::AllButOwner) ? object.OwnerId() : NO_CLIENT});
    }
    if (Has(To::ServerToo)) {
        // The server reads the arguments back from their bytes, so its handler runs through the
        // same path as on a client, with a null sender.
        WireReader reader(arguments.Bytes(), &object.Network());
        m_component->m_callChannel = channel;
        m_handler(nullptr, reader);
    }
}

void RemoteCall::Receive(Connection* sender, WireReader& arguments) const {
    // A sender means that the message came from a client and is being received by the server, so a
    // client cannot trigger a call meant for clients.
    if (m_rules.runsOn != (sender ? NetSide::Server : NetSide::Client)) return;
    if (sender && m_rules.from == From::Owner && sender->ClientId() != m_component->OwnerId()) return;
    // A kept call reaches the owner too, inside a spawn message that is alike for all, so leaving
    // the owner out when sending is not enough.
    if (Has(To::AllButOwner) && m_component->IsOwner()) return;
    if (Has(To::ServerToo) && m_component->IsServer()) return;
    m_handler(sender, arguments);
}

} // namespace pimlet
