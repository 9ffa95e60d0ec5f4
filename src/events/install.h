// Registers the components of the concerts and the train.
#pragma once

namespace pimlet {

class Setup;

void InstallEvents(Setup& setup);

} // namespace pimlet
