// Where a server listens or a client connects, written [SCHEME://]HOST[:PORT], and which transport a scheme names.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/net_types.h"

namespace pimlet {

class Transport;

inline constexpr std::string_view UDP_SCHEME = "udp";
inline constexpr std::string_view WEB_SOCKET_SCHEME = "ws";
inline constexpr std::string_view IN_PROCESS_SCHEME = "local";

struct NetAddress {
    std::string scheme{UDP_SCHEME};
    std::string host;
    uint16_t port = DEFAULT_PORT;

    // An IPv6 host stands in square brackets. The scheme is not checked here: see IsKnownTransport.
    static std::optional<NetAddress> Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const NetAddress&) const = default;
};

using TransportFactory = std::function<std::unique_ptr<Transport>()>;

// Adds a scheme to the built-in three, or replaces one.
void RegisterTransport(std::string_view scheme, TransportFactory factory);
bool IsKnownTransport(std::string_view scheme);

// A transport set up to listen on, or to connect to, the address. Empty for an unknown scheme.
std::unique_ptr<Transport> CreateTransport(const NetAddress& address);

} // namespace pimlet
