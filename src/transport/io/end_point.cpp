/*
 * Turns raw bytes, socket addresses and text into one normalized IpAddress value, and such values
 * back into text and hash keys. Parse and Resolve share LookUp, which leaves the work to
 * getaddrinfo, and its results pass through the byte constructor, so IPv4 addresses mapped into
 * IPv6 are unwrapped in one place. Equality and hashing rely on that single form.
 */
#include "transport/io/end_point.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netdb.h>

#include <algorithm>

namespace nerivo {
namespace {

constexpr std::array<uint8_t, 12> V4_MAPPED_PREFIX = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

IpAddress FromSocketAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IpAddress(v6->sin6_addr.s6_addr, v6->sin6_scope_id);
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return IpAddress({reinterpret_cast<const uint8_t*>(&v4->sin_addr), sizeof v4->sin_addr});
}

std::vector<IpAddress> LookUp(const std::string& host, int flags) {
    addrinfo hints{};
    hints.ai_flags = flags;
    // Naming one socket type keeps getaddrinfo from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next)
        addresses.push_back(FromSocketAddress(entry->ai_addr));
    freeaddrinfo(found);
    return addresses;
}

} // namespace

IpAddress::IpAddress(std::span<const uint8_t> bytes, uint32_t scopeId) {
    if (bytes.size() == m_bytes.size() && std::ranges::equal(bytes.first(V4_MAPPED_PREFIX.size()), V4_MAPPED_PREFIX)) {
        bytes = bytes.subspan(V4_MAPPED_PREFIX.size());
    }
    m_isV6 = bytes.size() == m_bytes.size();
    m_scopeId = m_isV6 ? scopeId : 0;
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_bytes.size()), m_bytes.begin());
}

IpAddress IpAddress::AnyV6() {
    return IpAddress(std::array<uint8_t, 16>{});
}

std::optional<IpAddress> IpAddress::Parse(const std::string& text) {
    // AI_NUMERICHOST refuses host names, so this does not wait for a name server.
    const std::vector<IpAddress> addresses = LookUp(text, AI_NUMERICHOST);
    if (addresses.empty()) return std::nullopt;
    return addresses.front();
}

std::vector<IpAddress> IpAddress::Resolve(const std::string& host) {
    return LookUp(host, 0);
}

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(m_isV6 ? AF_INET6 : AF_INET, m_bytes.data(), text, sizeof text);
    return m_scopeId == 0 ? text : fmt::format("{}%{}", text, m_scopeId);
}

std::string EndPoint::ToString() const {
    return Address.IsV6() ? fmt::format("[{}]:{}", Address.ToString(), Port)
                          : fmt::format("{}:{}", Address.ToString(), Port);
}

} // namespace nerivo

// The scope is left out: fe80::1 with scope 2 and with scope 3 share a hash, and operator== tells
// them apart.
size_t std::hash<nerivo::IpAddress>::operator()(const nerivo::IpAddress& address) const noexcept {
    const auto bytes = address.Bytes();
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}
