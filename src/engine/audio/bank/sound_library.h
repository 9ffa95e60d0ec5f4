// The index of every baked event, read from the banks of one folder. It holds no samples.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/bank/sound_info.h"

namespace pimlet {

struct SoundLibrary {
    static constexpr const char* BANK_EXTENSION = ".bank";

    static SoundLibrary Read(const std::filesystem::path& folder);

    std::shared_ptr<const SoundInfo> Find(const std::string& path) const;

    std::map<std::string, std::shared_ptr<const SoundInfo>> events;
    std::map<std::string, std::vector<std::shared_ptr<const SoundInfo>>, std::less<>> banks;
};

} // namespace pimlet
