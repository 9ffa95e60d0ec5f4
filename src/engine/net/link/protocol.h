// The framework's own messages. Each starts with its kind; on a channel each is preceded by its length.
#pragma once

#include "engine/net/wire.h"

namespace pimlet {

enum class MessageKind : uint8_t {
    Broadcast, // either way: its number, its fields
    Call,      // either way: object id, component index, call number, arguments
    Poses,     // either way: a time stamp, then entries (see pose_entry.h); on the reliable channel they are at rest
    Ping,      // to the server: the client's clock, its round-trip time in milliseconds
    Ready,     // to the server: the start scenes are loaded
    Pong,      // to a client: its clock from the ping, how long the server held that, the network time
    Welcome,   // to a client: it is authenticated; its id, the network time
    Spawn,     // to a client: objects with their values, poses and buffered calls
    Despawn,   // to a client: an object id
    Values,    // to a client: one tick's changes of synced values
};

// A peer that is silent for this long, or a client that is still not authenticated, is given up.
inline constexpr double CONNECTION_TIMEOUT = 15;

inline WireWriter StartMessage(MessageKind kind) {
    WireWriter message;
    message(kind);
    return message;
}

} // namespace pimlet
