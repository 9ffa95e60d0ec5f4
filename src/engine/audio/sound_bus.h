// The volume controls. Every sound passes through one of them, and then through Master.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pimlet {

enum class SoundBus : uint8_t { Master, Music, Sfx, Voice, UI };

inline constexpr size_t SOUND_BUS_COUNT = 5;

} // namespace pimlet
