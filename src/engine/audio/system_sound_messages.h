// The system's sound library and the mixing library write their own complaints to the standard error, such as nine
// lines for a machine without a sound card, which the game reports in one line of its own.
#pragma once

namespace pimlet {

// Before the first device is opened. Holds for the whole process.
void SilenceSystemSoundMessages();

} // namespace pimlet
