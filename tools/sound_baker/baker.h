// Bakes events into bank files. Each result is cached under a hash of what was authored and of the baker's own code,
// so that an edit costs only the events that it touches, and a second checkout costs nothing.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "sound_baker/sound_source.h"

namespace pimlet::baker {

struct BakeSettings {
    std::filesystem::path outputFolder;
    std::filesystem::path cacheFolder;
    std::filesystem::path instrumentBank;
    // Anything that changes whenever the way of baking does.
    std::string bakerVersion;
};

// Gives the number of events that were not in the cache. Throws std::runtime_error on failure.
int BakeBanks(std::span<const SoundSource> sources, const BakeSettings& settings);

// The whole of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

} // namespace pimlet::baker
