// Plays a score on the instrument bank and mixes it.
#pragma once

#include <filesystem>
#include <optional>

#include "sound_baker/dsp.h"
#include "sound_baker/score.h"

namespace pimlet::baker {

// Each track is measured and set to its part's usual level, and the whole to the loudness that all songs share.
// Empty when the instrument bank cannot be loaded.
std::optional<Clip> PerformScore(const Score& score, const std::filesystem::path& instrumentBank);

} // namespace pimlet::baker
