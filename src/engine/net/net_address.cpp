/*
 * Turns address text into a scheme, host and port, and a scheme into a configured transport
 * through one table of factories that registration can extend. Parsing does not consult the table,
 * so an address with an unknown scheme parses and only CreateTransport comes back empty.
 * Separately, a connection's address is reduced to the network it belongs to, so that limits can
 * count by it.
 */
#include "engine/net/net_address.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <map>

#include <fmt/core.h>

#include "engine/net/transports/in_process_transport.h"
#include "engine/net/transports/udp_transport.h"
#include "engine/net/transports/web_socket_transport.h"

namespace pimlet {
namespace {

std::map<std::string, TransportFactory, std::less<>>& Factories() {
    // Built on first use, so a transport can be registered even while other globals are still
    // being initialized. The transparent std::less<> lets a string_view be looked up without a
    // copy.
    static std::map<std::string, TransportFactory, std::less<>> s_factories{
        {std::string(UDP_SCHEME), [] { return std::make_unique<UdpTransport>(); }},
        {std::string(WEB_SOCKET_SCHEME), [] { return std::make_unique<WebSocketTransport>(); }},
        {std::string(IN_PROCESS_SCHEME), [] { return std::make_unique<InProcessTransport>(); }},
    };
    return s_factories;
}

bool IsIPv6(std::string_view host) {
    return host.find(':') != std::string_view::npos;
}

} // namespace

std::optional<NetAddress> NetAddress::Parse(std::string_view text) {
    NetAddress address;
    if (const size_t separator = text.find("://"); separator != text.npos) {
        address.scheme = text.substr(0, separator);
        text.remove_prefix(separator + 3);
    }

    const bool bracketed = text.starts_with('[');
    const size_t hostEnd = bracketed ? text.find(']') : std::min(text.find(':'), text.size());
    if (hostEnd == text.npos) return std::nullopt;
    address.host = bracketed ? text.substr(1, hostEnd - 1) : text.substr(0, hostEnd);
    text.remove_prefix(bracketed ? hostEnd + 1 : hostEnd);
    if (address.scheme.empty() || address.host.empty()) return std::nullopt;
    if (text.empty()) return address;

    if (!text.starts_with(':')) return std::nullopt;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data() + 1, end, address.port);
    // Refuses an empty port, one above 65535 and one with anything after the digits, such as
    // "80x".
    if (parsed.ec != std::errc{} || parsed.ptr != end) return std::nullopt;
    return address;
}

std::string NetAddress::ToString() const {
    return fmt::format("{}://{}:{}", scheme, IsIPv6(host) ? "[" + host + "]" : host, port);
}

void RegisterTransport(std::string_view scheme, TransportFactory factory) {
    Factories()[std::string(scheme)] = std::move(factory);
}

bool IsKnownTransport(std::string_view scheme) {
    return Factories().contains(scheme);
}

std::string NetworkOf(std::string_view connectionAddress) {
    std::string_view host = connectionAddress;
    if (host.starts_with('[')) {
        host = host.substr(1, host.find(']') - 1);
    } else if (const size_t colon = host.find(':'); colon != host.npos && host.find(':', colon + 1) == host.npos) {
        host = host.substr(0, colon);
    }
    const std::string text(host);
    std::array<uint8_t, 16> bytes{};
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return text;

    constexpr std::array<uint8_t, 12> MAPPED_V4{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    char written[INET6_ADDRSTRLEN] = {};
    if (std::equal(MAPPED_V4.begin(), MAPPED_V4.end(), bytes.begin())) {
        inet_ntop(AF_INET, bytes.data() + 12, written, sizeof written);
        return written;
    }
    // Clears the lower 64 bits, so "2001:db8:0:1::5" and "2001:db8:0:1::9" give the same text.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    inet_ntop(AF_INET6, bytes.data(), written, sizeof written);
    return std::string(written) + "/64";
}

std::unique_ptr<Transport> CreateTransport(const NetAddress& address) {
    const auto factory = Factories().find(address.scheme);
    if (factory == Factories().end()) return nullptr;
    std::unique_ptr<Transport> transport = factory->second();
    transport->SetPort(address.port);
    transport->SetClientAddress(address.host);
    // The host is set for both uses, since whether the transport will listen or connect is decided
    // later.
    transport->SetServerBindAddress(address.host, IsIPv6(address.host) ? AddressType::IPv6 : AddressType::IPv4);
    return transport;
}

} // namespace pimlet
