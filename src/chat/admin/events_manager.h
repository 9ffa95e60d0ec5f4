// Only its owner moves an avatar, so an administrator's flight and teleport commands are requests to that client.
#pragma once

#include "core/messages/avatar_messages.h"
#include "engine/net/net_component.h"

namespace pimlet {

class EventsManager : public NetComponent {
public:
    using SuperSaiyanAction = pimlet::SuperSaiyanAction;

    // Null outside the main scene.
    static EventsManager* Instance();

    TargetCall<SuperSaiyanAction> RpcClient_SetSuperSaiyan{this, 0, &EventsManager::ApplySuperSaiyan};
    ObserversCall<SuperSaiyanAction> RpcClient_SetSuperSaiyanAll{this, 1, To::Everyone,
                                                                 &EventsManager::ApplySuperSaiyan};
    TargetCall<Vec3, Quat> RpcClient_TeleportOwnedPimlet{this, 2, &EventsManager::TeleportOwnedPimlet};

private:
    void OnCreate() override;

    void ApplySuperSaiyan(SuperSaiyanAction action);
    void TeleportOwnedPimlet(Vec3 position, Quat rotation);
};

} // namespace pimlet
