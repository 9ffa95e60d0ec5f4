/*
 * Starts the server in a single update when the launch options ask for one, then logs where it
 * listens.
 */
#include "core/connection/dedicated_server_starter.h"

#include "core/launch_options.h"
#include "engine/base/application.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void DedicatedServerStarter::OnUpdate() {
    // Disabled before any early return, so the start is tried only once.
    SetEnabled(false);
    auto* network = Object().Get<NetworkManager>();
    if (!network || !LaunchOptions::Current().server) return;
    if (!network->StartServer()) return Application::Quit(EXIT_FAILURE);

    std::vector<NetAddress> addresses = network->Settings().listen;
    for (size_t i = 0; i < addresses.size(); ++i) {
        // Shows the port the server reports for this entry, in place of the configured one.
        addresses[i].port = network->Server().Port(i);
        Log::Info("[Network] Listening on {} at {} ticks a second", addresses[i].ToString(),
                  network->Time().TickRate());
    }
}

} // namespace pimlet
