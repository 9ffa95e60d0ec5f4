#include "ui/install.h"

#include "engine/content/setup.h"

namespace pimlet {

void InstallUi(Setup&) {}

} // namespace pimlet
