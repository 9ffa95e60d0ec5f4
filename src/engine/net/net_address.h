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

// What one household or one machine holds of the address that a transport gives for a connection: an IPv4 address,
// or the /64 of an IPv6 one, written as "2001:db8:0:1::/64". The port is left out, and an IPv4 address in IPv6 dress
// counts as the IPv4 one. Limits of one address count by this. Anything else comes back as it is, without a port.
std::string NetworkOf(std::string_view connectionAddress);

// A transport set up to listen on, or to connect to, the address. Empty for an unknown scheme.
std::unique_ptr<Transport> CreateTransport(const NetAddress& address);

} // namespace pimlet
