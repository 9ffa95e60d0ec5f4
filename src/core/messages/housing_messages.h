// What the housing service and its clients send each other.
#pragma once

#include <cstdint>
#include <string>

namespace pimlet {

// One placed piece of furniture.
struct FurnitureItem {
    int16_t CatalogId = 0;
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
    int16_t Yaw = 0;
    int16_t Roll = 0;
    // Not sent with the item, and zero when it arrives: a layout's scales travel as a list of their own.
    int16_t Scale = 0;

    void Serialize(auto& wire) { wire(CatalogId, X, Y, Z, Yaw, Roll); }
    bool operator==(const FurnitureItem&) const = default;
};

// What everybody knows about a house. A free one has no hash and no name.
struct HouseSummary {
    uint64_t OwnerKeyHash = 0;
    std::string OwnerName;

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
