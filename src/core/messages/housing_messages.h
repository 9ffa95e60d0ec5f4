// What the housing service and its clients send each other.
#pragma once

#include "core/messages/furniture_item.h"

#include <cstdint>
#include <string>

namespace pimlet {

// What everybody knows about a house. A free one has no hash and no name.
struct HouseSummary {
    uint64_t OwnerKeyHash = 0;
    std::string OwnerName;

    bool IsFree() const { return OwnerKeyHash == 0; }
    void Serialize(auto& wire) { wire(OwnerKeyHash, OwnerName); }
    bool operator==(const HouseSummary&) const = default;
};

// The server's answer to a housing request.
enum class HousingMessage : uint8_t {
    Claimed,
    AlreadyOwner,
    RankTooLow,
    NoIdentity,
    HouseTaken,
    NotInside,
    Released,
    NotOwner,
    LayoutSaved,
    LayoutRejected,
    LayoutReset,
    Expropriated,
    TooFast,
    Unavailable,
    LayoutSlow,
};

} // namespace pimlet
