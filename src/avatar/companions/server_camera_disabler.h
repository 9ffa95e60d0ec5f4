// Switches its object off wherever the avatar is not the local player's, for parts that only the owner needs.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class ServerCameraDisabler : public NetComponent {
private:
    // The owner is only known once the object is on the network, and a pooled one may come back with another.
    void OnStartNetwork() override { Object().SetActive(IsOwner()); }

    void OnEnable() override {
        if (IsSpawned() && !IsOwner()) Object().SetActive(false);
    }
};

} // namespace pimlet
