#include "chat/install.h"

#include "engine/content/setup.h"

namespace pimlet {

void InstallChat(Setup&) {}

} // namespace pimlet
