// Registers the decoration editor, which also hosts the housing dialogs.
#pragma once

namespace pimlet {

class Setup;

void InstallDecorator(Setup& setup);

} // namespace pimlet
