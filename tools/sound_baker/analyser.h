// Derives what a light show needs: the beat grid and onsets from the score, envelopes and spectrum from the sound.
#pragma once

#include "engine/audio/song_analysis.h"
#include "sound_baker/dsp.h"
#include "sound_baker/score.h"

namespace pimlet::baker {

SongAnalysis AnalyseSong(const Score& score, const Clip& sound);

} // namespace pimlet::baker
