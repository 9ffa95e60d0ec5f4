#include "avatar/install.h"

#include "engine/content/setup.h"

namespace pimlet {

void InstallAvatar(Setup&) {}

} // namespace pimlet
