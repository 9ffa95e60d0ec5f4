// A manager's connections, by end point, by signature, and in a dense list for the loops to walk. Count() may be read
// from any thread; the rest belongs to the manager's.
#pragma once

#include "transport/nerivo_connection.h"
#include "transport/util/event.h"

namespace nerivo {

class ConnectionManager {
public:
    Event<void(uint64_t signature)> SignatureCollisionDetected;

    // For a handshake that arrives. The flag says whether the connection was there already.
    std::pair<ConnectionPtr, bool> GetOrAdd(const EndPoint& endPoint, uint64_t signature, Ticks now);

    // For a handshake that we send. It silently replaces an earlier connection to the end point.
    ConnectionPtr CreateNew(const EndPoint& endPoint, uint64_t signature, Ticks now);

    // Erases only the entries that name this very object, never those of a successor.
    bool Remove(NerivoConnection& connection);

    ConnectionPtr Find(const EndPoint& endPoint) const;
    size_t Count() const { return m_count; }

    // Connections from the address, or from its /64 if it is an IPv6 one: what one household or one machine may hold.
    size_t CountFrom(const IpAddress& address) const;

    const std::unordered_map<EndPoint, ConnectionPtr>& ConnectionsByEndPoint() const { return m_connectionsByEndPoint; }
    const std::unordered_map<uint64_t, ConnectionPtr>& ConnectionsBySignature() const {
        return m_connectionsBySignature;
    }
    const std::vector<ConnectionPtr>& Connections() const { return m_connections; }

private:
    ConnectionPtr Add(const EndPoint& endPoint, uint64_t signature, Ticks now);
    void FileUnder(uint64_t signature, const ConnectionPtr& connection);
    void ForgetSignature(const NerivoConnection& connection);

    std::unordered_map<EndPoint, ConnectionPtr> m_connectionsByEndPoint;
    std::unordered_map<uint64_t, ConnectionPtr> m_connectionsBySignature;
    std::unordered_map<const NerivoConnection*, uint64_t> m_filedUnder; // A provider may sign each handshake anew.
    std::vector<ConnectionPtr> m_connections;
    std::unordered_map<IpAddress, size_t> m_countByNetwork;
    std::atomic<size_t> m_count = 0;
};

} // namespace nerivo
