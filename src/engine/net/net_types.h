// The few words that every layer of the networking framework shares.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pimlet {

using ByteSpan = std::span<const uint8_t>;

enum class NetSide : uint8_t { Server, Client };

// Reliable messages arrive once and in order. Unreliable ones may be lost or overtake each other.
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };

// The state of this process's own server or client.
enum class LocalConnectionState : uint8_t { Stopped, Stopping, Starting, Started };

// The state of one client, as the server sees it.
enum class RemoteConnectionState : uint8_t { Stopped, Started };

inline constexpr int NO_CLIENT = -1;
inline constexpr uint16_t DEFAULT_PORT = 7770;

} // namespace pimlet
