// An IPv4 or IPv6 address, and one with a port, as plain values that can be keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nerivo {

class IpAddress {
public:
    // 0.0.0.0, which binds every IPv4 interface.
    IpAddress() = default;

    // From 4 or 16 bytes in network order. An IPv4 address mapped into IPv6 becomes the IPv4 address, so that a peer is
    // the same peer whichever socket hears it.
    explicit IpAddress(std::span<const uint8_t> bytes, uint32_t scopeId = 0);

    static IpAddress AnyV6();
    static std::optional<IpAddress> Parse(const std::string& text);

    // The addresses of a literal or a host name; none when the look-up fails. It may wait for a name server.
    static std::vector<IpAddress> Resolve(const std::string& host);

    bool IsV6() const { return m_isV6; }
    uint32_t ScopeId() const { return m_scopeId; }
    std::span<const uint8_t> Bytes() const { return {m_bytes.data(), m_isV6 ? 16u : 4u}; }
    std::string ToString() const;

    bool operator==(const IpAddress&) const = default;

private:
    std::array<uint8_t, 16> m_bytes{};
    uint32_t m_scopeId = 0;
    bool m_isV6 = false;
};

struct EndPoint {
    IpAddress Address{};
    uint16_t Port = 0;

    // "10.0.0.1:7770" or "[::1]:7770".
    std::string ToString() const;

    bool operator==(const EndPoint&) const = default;
};

} // namespace nerivo

template <>
struct std::hash<nerivo::IpAddress> {
    size_t operator()(const nerivo::IpAddress& address) const noexcept;
};

template <>
struct std::hash<nerivo::EndPoint> {
    size_t operator()(const nerivo::EndPoint& endPoint) const noexcept {
        return (std::hash<nerivo::IpAddress>()(endPoint.Address) * 397) ^ endPoint.Port;
    }
};
