// The moments that housing shares with the mail service. A component that implements this and sits on the
// HousingManager's object is called at each; call numbers 0 to 9 are left to it.
#pragma once

#include <cstdint>

namespace pimlet {

class Connection;

class IHouseMail {
public:
    // On the server: once the house records are ready, every frame, and when it stops or the program quits.
    virtual void StartMail() = 0;
    virtual void UpdateMail() = 0;
    // False when changes could not be written.
    virtual bool SaveMailNow() = 0;

    virtual void OnOwnerKeyRegistered(Connection& connection, uint64_t ownerKeyHash) = 0;
    // A house has been claimed, given, given up, taken back or freed. Either key is 0 for nobody.
    virtual void OnHouseChangedHands(uint64_t formerOwner, uint64_t newOwner) = 0;
    // The connection has ended. Its key is still registered during the call.
    virtual void ForgetMailConnection(const Connection& connection) = 0;

    // On a client, when it stops.
    virtual void ClearClientMail() = 0;

protected:
    ~IHouseMail() = default;
};

} // namespace pimlet
