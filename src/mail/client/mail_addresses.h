// What a client can tell about the people it writes to, from the houses' public summaries and the avatars in town.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimlet::MailAddresses {

struct Resident {
    int HouseId = -1;
    uint64_t OwnerKeyHash = 0;
    std::string Name;
    std::string Address;
    bool Online = false;

    // Only while an open editor still names a house whose owner has gone.
    bool IsMovedOut() const { return OwnerKeyHash == 0; }
};

// Empty for a house without a door, and for none.
std::string GetPlaceName(int houseId);
// Nothing for a house that is free or unknown, and so can receive no mail.
std::optional<Resident> ResidentOf(int houseId);
// The owners of all houses but the player's own: those who are online first, then by name.
std::vector<Resident> Neighbours();

std::string Signature(const std::string& name, const std::string& address);
std::string OwnSignature();

} // namespace pimlet::MailAddresses
