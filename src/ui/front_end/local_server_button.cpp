/*
 * Points the network manager's connect address at localhost when the button is clicked, provided
 * that the address uses the UDP scheme.
 */
#include "ui/front_end/local_server_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

// Null means there is no manager, no connect address or another scheme. Otherwise the pointer
// leads into the manager's own settings, so a write through it changes them directly.
NetAddress* UdpTarget() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network || !network->Settings().connect) return nullptr;
    NetAddress& target = *network->Settings().connect;
    return target.scheme == UDP_SCHEME ? &target : nullptr;
}

} // namespace

void LocalServerButton::OnStart() {
    Object().Get<Button>()->Clicked.Connect(this, &LocalServerButton::OnClick_SetAsLocalServer);
    Object().SetActive(UdpTarget() != nullptr);
}

void LocalServerButton::OnClick_SetAsLocalServer() {
    // Looked up again, since the settings may have changed after OnStart.
    NetAddress* target = UdpTarget();
    if (!target) return;
    target->host = "localhost";
    Log::Info("Set target as local server");
    Object().Get<Button>()->interactable = false;
}

} // namespace pimlet
