// A baked sound event as the baker writes it and the game reads it. A bank file is a run of such records, each
// followed by its takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/song_analysis.h"
#include "engine/audio/sound_bus.h"

namespace pimlet {

// A named value from 0 to 1 that slides a playing sound's volume and pitch between two settings.
struct SoundParameter {
    std::string name;
    float volumeAtZero = 1, volumeAtOne = 1;
    float pitchAtZero = 1, pitchAtOne = 1;
};

// While its event plays, turns down every other event whose path starts with `pathPrefix`.
struct SoundDuck {
    std::string pathPrefix;
    float volume = 1;
};

// One rendering of an event, stored as Ogg Vorbis.
struct SoundTake {
    uint32_t frames = 0;
    uint32_t byteCount = 0;
    // Where the data lies in its bank; filled in on reading.
    uint64_t offset = 0;
};

struct SoundInfo {
    static constexpr int SAMPLE_RATE = 44100;

    std::string path;
    SoundBus bus = SoundBus::Sfx;
    float volume = 1;
    // Heard at full volume up to `nearDistance`, and not at all from `farDistance`. Both are 0 for a sound that has
    // no place.
    float nearDistance = 0, farDistance = 0;
    // Each play is detuned at random by up to this many semitones.
    float pitchSpread = 0;
    float fadeIn = 0, fadeOut = 0;
    bool loops = false;
    int32_t channels = 1;
    std::vector<SoundParameter> parameters;
    std::vector<SoundDuck> ducks;
    // How much of their highs the ducked events lose, from 0 to 1.
    float muffle = 0;
    // Empty for a snapshot, which only ducks.
    std::vector<SoundTake> takes;
    // Songs only.
    SongAnalysis analysis;

    // The file that holds the takes; filled in on reading.
    std::filesystem::path bankFile;

    bool IsPlaced() const { return farDistance > 0; }
};

// The record of `info`. The data of its takes must follow it in the bank.
std::string WriteSoundRecord(const SoundInfo& info);

// Every record of a bank, without touching the takes. Empty when the file is unreadable or damaged.
std::optional<std::vector<SoundInfo>> ReadSoundBank(const std::filesystem::path& file);

// The encoded data of a take; empty when it cannot be read.
std::string ReadSoundTake(const SoundInfo& info, size_t take);

} // namespace pimlet
