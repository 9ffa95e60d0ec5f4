/*
 * Makes the networking components known to the setup and gives the manager's receive and send
 * passes a phase of their own in the frame.
 */
#include "engine/net/install.h"

#include "engine/content/setup.h"
#include "engine/net/net_animator.h"
#include "engine/net/net_transform.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void InstallNet(Setup& setup) {
    setup.Components<NetworkManager, NetTransform, NetAnimator>();
    setup.EachFrame(FramePhase::NetworkReceive, &NetworkManager::ReceiveAll);
    setup.EachFrame(FramePhase::NetworkSend, &NetworkManager::SendAll);
}

} // namespace pimlet
