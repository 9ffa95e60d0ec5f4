// Everything there is to do in town, each played by two through the real controls.
#pragma once

#include <span>

#include "play/fixture/town.h"

namespace pimlet::play {

// Both have a house, and stand somewhere in town with no page open.
struct Outing {
    Town& town;
    Player host;
    Player guest;
    int guestHouse;
    int round; // varies what they choose
};

constexpr int HOST_HOUSE = 0;

using Pastime = void (*)(const Outing&);
std::span<const Pastime> Pastimes();

} // namespace pimlet::play
