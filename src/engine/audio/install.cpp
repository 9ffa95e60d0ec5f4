/*
 * Makes the emitter and listener components known to the setup, and runs `Audio::Update` in each
 * frame's `AfterLate` phase.
 */
#include "engine/audio/install.h"

#include "engine/audio/audio.h"
#include "engine/audio/sound_emitter.h"
#include "engine/audio/sound_listener.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallAudio(Setup& setup) {
    setup.Components<SoundEmitter, SoundListener>();
    setup.EachFrame(FramePhase::AfterLate, &Audio::Update);
}

} // namespace pimlet
