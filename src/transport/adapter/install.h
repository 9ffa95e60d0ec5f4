// Makes the scheme nerivo:// known to the networking framework.
#pragma once

#include "transport/nerivo_config.h"

namespace pimlet {

class Setup;

void InstallTransport(Setup& setup);

// What every nerivo:// transport made from now on starts from.
void ConfigureTransport(nerivo::NerivoConfig config);

} // namespace pimlet
