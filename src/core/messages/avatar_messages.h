// The enumerations that are sent about an avatar. Their order is their form on the wire.
#pragma once

#include <cstdint>

namespace pimlet {

enum class CapsulePose : uint8_t { Standing, Crouched, Sitting };

// What an administrator asks of a player's flight mode.
enum class SuperSaiyanAction : uint8_t { Off, On, Toggle, NoClip };

} // namespace pimlet
