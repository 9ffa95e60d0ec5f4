// Volumes that take the local avatar elsewhere.
#pragma once

#include "avatar/world/triggers/avatar_trigger.h"

namespace pimlet {

class TeleportTrigger : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnAvatarEnter(NetworkedPimlet& pimlet) override;

    Ref<SceneObject> m_destination;
};

// Leads to one of the town's spawn points, unless it names a place.
class TutorialExitTrigger : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnAvatarEnter(NetworkedPimlet& pimlet) override;

    Ref<SceneObject> m_destinationOverride;
};

// Lies under the world, and rescues whoever falls off it: whoever it touches, and whoever is below its top, however
// she got there.
class VoidRespawnTrigger : public LocalAvatarTrigger {
public:
    static constexpr float COOLDOWN = 1;

private:
    void OnAvatarEnter(NetworkedPimlet& pimlet) override;
    void OnUpdate() override;
    void Rescue(NetworkedPimlet& pimlet);

    double m_readyTime = 0;
};

} // namespace pimlet
