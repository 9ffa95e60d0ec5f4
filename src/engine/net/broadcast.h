// A broadcast is a message that belongs to no object: a record with a Serialize method and a number of its own.
//
//     struct Greeting {
//         static constexpr uint8_t BROADCAST_ID = 9;
//         std::string text;
//         void Serialize(auto& wire) { wire(text); }
//     };
#pragma once

#include <functional>

#include "engine/net/link/protocol.h"

namespace pimlet {

// Whether a broadcast may pass on a connection that is not authenticated yet.
enum class Admit : uint8_t { Authenticated, Anyone };

template <class T>
WireWriter ComposeBroadcast(const T& broadcast) {
    WireWriter message = StartMessage(MessageKind::Broadcast);
    message(T::BROADCAST_ID, broadcast);
    return message;
}

// Calls a method of the owner, or any other callable.
template <class Owner, class Handler, class... Args>
void InvokeHandler(Owner* owner, const Handler& handler, Args&... args) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        (owner->*handler)(args...);
    } else {
        handler(args...);
    }
}

} // namespace pimlet
