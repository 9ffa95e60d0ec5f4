// Makes the scheme nerivo:// known to the networking framework.
#pragma once

namespace pimlet {

class Setup;

void InstallTransport(Setup& setup);

} // namespace pimlet
