// Registers the components and start-up steps of the chat and the server's administration.
#pragma once

namespace pimlet {

class Setup;

void InstallChat(Setup& setup);

} // namespace pimlet
