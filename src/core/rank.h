// A player's standing, which follows from their points.
#pragma once

#include <cstdint>

namespace pimlet {

enum class Rank : uint8_t { NONE, BRONZE, SILVER, GOLD, DIAMOND };

} // namespace pimlet
