// The wallpaper and the flooring of one room, by their ids in the RoomFinishDatabase. 0 is the room as it was built.
#pragma once

#include <cstdint>

namespace pimlet {

enum class RoomSurface : uint8_t { Wall, Floor };

struct RoomFinishes {
    uint8_t wall = 0;
    uint8_t floor = 0;

    uint8_t Of(RoomSurface surface) const { return surface == RoomSurface::Wall ? wall : floor; }
    void Serialize(auto& wire) { wire(wall, floor); }
    bool operator==(const RoomFinishes&) const = default;
};

} // namespace pimlet
