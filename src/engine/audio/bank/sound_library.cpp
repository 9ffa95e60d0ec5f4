/*
 * Reads every bank of a folder into an index from event path to description. A damaged bank is
 * logged and left out, and the others still load.
 */
#include "engine/audio/bank/sound_library.h"

#include "engine/base/log.h"

namespace pimlet {

SoundLibrary SoundLibrary::Read(const std::filesystem::path& folder) {
    SoundLibrary library;
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(folder, error)) {
        if (file.extension() != BANK_EXTENSION) continue;
        auto sounds = ReadSoundBank(file);
        if (!sounds) {
            Log::Error("[Audio] The bank {} is damaged", file.string());
            continue;
        }
        auto& bank = library.banks[file.stem().string()];
        for (SoundInfo& sound : *sounds) {
            bank.push_back(std::make_shared<const SoundInfo>(std::move(sound)));
            // Both maps share one description. When a path occurs twice, the one read last is
            // found.
            library.events[bank.back()->path] = bank.back();
        }
    }
    if (error) Log::Warning("[Audio] No sound banks in {}: {}", folder.string(), error.message());
    return library;
}

std::shared_ptr<const SoundInfo> SoundLibrary::Find(const std::string& path) const {
    const auto found = events.find(path);
    return found == events.end() ? nullptr : found->second;
}

} // namespace pimlet
