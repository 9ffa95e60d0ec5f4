/*
 * Keeps several indexes of the same connections in step. Add enters a connection by end point, in
 * the dense list and in the count for its network, and FileUnder then enters its signature; Remove
 * undoes all of it. A connection is filed under one signature at a time, and where two share one,
 * the later filed is found.
 */
#include "transport/connection_manager.h"

#include <array>

namespace nerivo {
namespace {

// Keeps the first eight bytes of an IPv6 address and zeroes the rest, so addresses that differ
// only in the last eight share one count.
IpAddress NetworkOf(const IpAddress& address) {
    if (!address.IsV6()) return address;
    std::array<uint8_t, 16> bytes{};
    std::ranges::copy(address.Bytes().first(8), bytes.begin());
    return IpAddress(bytes);
}

} // namespace

std::pair<ConnectionPtr, bool> ConnectionManager::GetOrAdd(const EndPoint& endPoint, uint64_t signature, Ticks now) {
    // Read before FileUnder, which enters the signature itself and would make this true every
    // time.
    const bool collides = m_connectionsBySignature.contains(signature);
    ConnectionPtr connection = Find(endPoint);
    const bool found = connection != nullptr;
    if (!found) connection = Add(endPoint, signature, now);
    FileUnder(signature, connection);
    if (collides) SignatureCollisionDetected.Raise(signature);
    return {std::move(connection), found};
}

ConnectionPtr ConnectionManager::CreateNew(const EndPoint& endPoint, uint64_t signature, Ticks now) {
    if (const ConnectionPtr earlier = Find(endPoint)) Remove(*earlier);
    ConnectionPtr connection = Add(endPoint, signature, now);
    FileUnder(signature, connection);
    return connection;
}

bool ConnectionManager::Remove(NerivoConnection& connection) {
    // This pointer also holds the connection while the maps and the list let go of theirs.
    const ConnectionPtr registered = Find(connection.RemoteEndPoint);
    if (registered.get() != &connection) return false;
    m_connectionsByEndPoint.erase(connection.RemoteEndPoint);
    ForgetSignature(connection);

    // The last connection takes the freed slot: removing A from [A, B, C] gives [C, B], with C's
    // index now 0. The removed one's index is read here, so it is unset only afterwards.
    m_connections.back()->ConnectionsIndex = connection.ConnectionsIndex;
    m_connections[connection.ConnectionsIndex] = m_connections.back();
    m_connections.pop_back();
    const auto network = m_countByNetwork.find(NetworkOf(connection.RemoteEndPoint.Address));
    if (--network->second == 0) m_countByNetwork.erase(network);
    connection.ConnectionsIndex = NerivoConnection::UnsetConnectionsIndex;
    m_count = m_connections.size();
    return true;
}

ConnectionPtr ConnectionManager::Find(const EndPoint& endPoint) const {
    const auto entry = m_connectionsByEndPoint.find(endPoint);
    return entry == m_connectionsByEndPoint.end() ? nullptr : entry->second;
}

size_t ConnectionManager::CountFrom(const IpAddress& address) const {
    const auto network = m_countByNetwork.find(NetworkOf(address));
    return network == m_countByNetwork.end() ? 0 : network->second;
}

ConnectionPtr ConnectionManager::Add(const EndPoint& endPoint, uint64_t signature, Ticks now) {
    ConnectionPtr connection = ResettableObjectPool<NerivoConnection>::Rent();
    // The size before the push is the new connection's slot. Callers have made sure that the end
    // point is free, since emplace would keep an earlier entry.
    connection->Initialize(endPoint, signature, static_cast<int>(m_connections.size()), now);
    m_connectionsByEndPoint.emplace(endPoint, connection);
    m_connections.push_back(connection);
    ++m_countByNetwork[NetworkOf(endPoint.Address)];
    m_count = m_connections.size();
    return connection;
}

void ConnectionManager::FileUnder(uint64_t signature, const ConnectionPtr& connection) {
    ForgetSignature(*connection);
    m_connectionsBySignature[signature] = connection;
    m_filedUnder[connection.get()] = signature;
}

void ConnectionManager::ForgetSignature(const NerivoConnection& connection) {
    const auto filed = m_filedUnder.extract(&connection);
    if (!filed) return;
    const auto entry = m_connectionsBySignature.find(filed.mapped());
    // If A and then B were filed under 7, the entry names B, and forgetting A must leave it there.
    if (entry != m_connectionsBySignature.end() && entry->second.get() == &connection)
        m_connectionsBySignature.erase(entry);
}

} // namespace nerivo
