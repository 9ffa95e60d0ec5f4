#include "engine/audio/system_sound_messages.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace pimlet {
namespace {

// What it would say is either said again by the game, as a missing device is, or of no use to a player.
void IgnoreMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void SilenceSystemSoundMessages() {
    snd_lib_error_set_handler(IgnoreMessage);
    // The mixing library says the same again, in a line of its own, when it first opens a device. Whoever sets the
    // level in the environment, to look into a sound problem, keeps it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

} // namespace pimlet
