// All that the server keeps of one house. Furniture and finishes stay with the house when its owner goes.
#pragma once

#include "core/messages/furniture_item.h"
#include "housing/rooms/room_finishes.h"

#include <string>

namespace pimlet {

inline constexpr int NO_HOUSE = -1;

struct HouseRecord {
    bool IsFree() const { return OwnerKeyHash == 0; }

    int32_t HouseId = NO_HOUSE;
    uint64_t OwnerKeyHash = 0;
    std::string OwnerName;
    // Without a layout of its own, the room shows its default one.
    bool HasLayout = false;
    FurnitureLayout Items;
    // In UTC, as HouseStore::DATE_FORMAT. Empty while the house is free.
    std::string ClaimedAt;
    std::string OwnerLastSeen;
    RoomFinishes Finishes;
};

} // namespace pimlet
