// Registers the sound components and the mixer's place in the frame. The program opens the output with Audio::Open.
#pragma once

namespace pimlet {

class Setup;

void InstallAudio(Setup& setup);

} // namespace pimlet
