// One event as it is authored: its settings, and the recipe or score that makes its sound.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/audio/bank/sound_info.h"
#include "engine/content/node.h"
#include "sound_baker/recipe.h"
#include "sound_baker/score.h"

namespace pimlet::baker {

struct SoundSource {
    std::string bank;
    SoundInfo info;
    // A snapshot has neither.
    std::variant<std::monostate, Recipe, Score> sound;
    // Changes whenever anything that was authored for this event does.
    std::string fingerprint;
};

// These throw ContentError at the first mistake.
std::vector<SoundSource> ReadEffects(const Node& file, const std::string& bank);
SoundSource ReadSong(const Node& file);

// Everything in content/sounds and content/songs.
std::vector<SoundSource> ReadSoundSources();

} // namespace pimlet::baker
