// Compresses a finished clip.
#pragma once

#include <string>

#include "sound_baker/dsp.h"

namespace pimlet::baker {

// The bytes of an Ogg Vorbis file. With one channel, only the clip's left is kept.
std::string EncodeVorbis(const Clip& clip, int channels);

} // namespace pimlet::baker
