/*
 * Turns authored sounds into bank files by way of a cache. BakeBanks looks for a source's bytes
 * under a hash, calls Bake on a miss, and appends the bytes to the string kept for that source's
 * bank. The banks on disk are touched last, by ReplaceBanks, so a source that fails to bake throws
 * while the old banks are still in place. Cache entries and banks both go through WriteAtomically,
 * but a failed write is fatal just for a bank.
 */
#include "sound_baker/baker.h"

#include <fmt/core.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/audio/bank/sound_library.h"
#include "engine/base/crypto.h"
#include "sound_baker/analyser.h"
#include "sound_baker/orchestra.h"
#include "sound_baker/vorbis_writer.h"

namespace pimlet::baker {
namespace {

namespace fs = std::filesystem;

// Other builds may share the folder, so a file appears whole or not at all.
bool WriteAtomically(const fs::path& file, const std::string& bytes) {
    // The random suffix keeps two builds off the same partial file, which lies beside its target
    // so that the rename stays within one folder.
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const fs::path partial = file.string() + "." + ToHex(SecureRandomBytes(4));
    std::ofstream stream(partial, std::ios::binary);
    stream << bytes;
    // Closing flushes what is still buffered, so a full disk shows in the stream's state before
    // the rename.
    stream.close();
    if (stream) fs::rename(partial, file, error);
    const bool isWritten = stream && !error;
    fs::remove(partial, error);
    return isWritten;
}

// The event's record followed by its takes.
std::string Bake(const SoundSource& source, const BakeSettings& settings) {
    SoundInfo info = source.info;
    std::string takes;
    const auto addTake = [&](const Clip& clip) {
        if (!(clip.Peak() > 0)) throw std::runtime_error(fmt::format("{} makes no sound", info.path));
        const std::string data = EncodeVorbis(clip, info.channels);
        info.takes.push_back({static_cast<uint32_t>(clip.Frames()), static_cast<uint32_t>(data.size())});
        takes += data;
    };

    if (const auto* recipe = std::get_if<Recipe>(&source.sound)) {
        // Set before any take is added, because addTake hands info.channels to the encoder.
        info.channels = recipe->isMono ? 1 : 2;
        for (int take = 0; take < recipe->variations; ++take) addTake(recipe->Render(take));
    } else if (const auto* score = std::get_if<Score>(&source.sound)) {
        const std::optional<Clip> song = PerformScore(*score, settings.instrumentBank);
        if (!song) throw std::runtime_error(fmt::format("cannot load {}", settings.instrumentBank.string()));
        info.channels = 2;
        addTake(*song);
        info.analysis = AnalyseSong(*score, *song);
    }
    // The record goes in front but is made last, once info holds the frames and byte size of the
    // takes.
    return WriteSoundRecord(info) + takes;
}

void ReplaceBanks(const std::map<fs::path, std::string>& banks, const fs::path& folder) {
    for (const auto& [file, bytes] : banks) {
        if (!WriteAtomically(file, bytes)) throw std::runtime_error(fmt::format("cannot write {}", file.string()));
    }
    // Stale banks go after the new ones are written. If the folder cannot be listed, the loop has
    // nothing to visit.
    std::error_code error;
    for (const fs::path& file : fs::directory_iterator(folder, error)) {
        if (file.extension() == SoundLibrary::BANK_EXTENSION && !banks.contains(file)) fs::remove(file);
    }
}

} // namespace

int BakeBanks(std::span<const SoundSource> sources, const BakeSettings& settings) {
    int bakedCount = 0;
    std::map<fs::path, std::string> banks;
    for (const SoundSource& source : sources) {
        const fs::path cached = settings.cacheFolder / ToHex(Sha256(settings.bakerVersion + source.fingerprint));
        // A cached file that ReadSoundBank does not accept counts as a miss and is baked again.
        std::string bytes = ReadSoundBank(cached) ? ReadBytes(cached) : "";
        if (bytes.empty()) {
            bytes = Bake(source, settings);
            // A cache that cannot be written only costs time.
            WriteAtomically(cached, bytes);
            ++bakedCount;
        }
        // Sources that name the same bank are joined in the order given.
        banks[settings.outputFolder / (source.bank + SoundLibrary::BANK_EXTENSION)] += bytes;
    }
    ReplaceBanks(banks, settings.outputFolder);
    return bakedCount;
}

std::string ReadBytes(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

} // namespace pimlet::baker
