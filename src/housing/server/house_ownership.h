// Who owns which house, on the server. A house belongs to a computer's key, never to a name, and a key has one house.
#pragma once

#include "core/messages/housing_messages.h"
#include "engine/base/refusal_log.h"
#include "engine/net/remote_call.h"
#include "housing/server/house_record.h"

#include <map>

namespace pimlet {

class HouseStore;
class HousingManager;
class NetworkedPimlet;

class HouseOwnership {
public:
    static constexpr double REQUEST_COOLDOWN = 1;
    // The same key again is answered with the whole mailbox once more, but no oftener than this.
    static constexpr double KEY_REPEAT_INTERVAL = 1;

    explicit HouseOwnership(HousingManager& housing);

    // What administrators are told while the house file is unreadable.
    static std::string FrozenText();

    // 0 for a connection that has registered no key.
    uint64_t GetOwnerKeyHash(const Connection& connection) const;
    // The active connections that registered this key.
    std::vector<Connection*> ConnectionsOf(uint64_t ownerKeyHash) const;
    HouseRecord* TryGetRecordOwnedBy(const NetworkedPimlet& pimlet) const;
    // Claims, releases, layout saves and resets share one limit. Asking uses up the connection's turn.
    bool IsTooFast(const Connection& connection);

    // Skips the rank and whereabouts that a claim needs. Gives the reason when it refuses. A bot has no connection.
    std::optional<std::string> GiveHouse_Server(int houseId, const Connection* connection);
    // Gives the previous owner's name, or nothing for a house that had none.
    std::optional<std::string> Expropriate_Server(int houseId);
    void OnOwnerNameChanged_Server(int16_t leaderboardId, const std::string& userName);

    void Reset();
    void Forget(const Connection& connection);
    void TouchConnectedOwners();
    void FreeInactiveHouses(int afterDays);

    ServerCall<int32_t> RpcServer_Claim;
    ServerCall<> RpcServer_Release;
    ServerCall<std::string> RpcServer_RegisterOwnerKey;

private:
    void OnClaim(Connection& claimer, int32_t houseId);
    void OnRelease(Connection& owner);
    void OnRegisterOwnerKey(Connection& connection, const std::string& key);

    HousingMessage Claim(const Connection& claimer, int houseId);
    bool IsStandingIn(const NetworkedPimlet& pimlet, int houseId) const;
    HousingMessage Release(const Connection& owner);
    void MoveIn(HouseRecord& record, uint64_t ownerKeyHash, const std::string& userName);
    void FreeHouse(HouseRecord& record);
    void TellMail(uint64_t formerOwner, uint64_t newOwner);
    void TouchOwner(uint64_t ownerKeyHash);
    void UpdateOwnerName(uint64_t ownerKeyHash, const std::string& userName);
    HouseStore& Store() const;

    HousingManager& m_housing;
    // Both by client id.
    std::map<int, uint64_t> m_ownerKeyHashes;
    std::map<int, double> m_lastRequestTime;
    std::map<int, double> m_lastKeyAnswerTime;
    RefusalLog m_keyChanges{LogLevel::Warning};
};

} // namespace pimlet
