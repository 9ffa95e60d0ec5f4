// Puts a hat on the player who steps into it, and turns and bobs the one on show.
#pragma once

#include "avatar/world/triggers/avatar_trigger.h"

namespace pimlet {

class HatGiverTrigger : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnAvatarEnter(NetworkedPimlet& pimlet) override;

    std::string m_hatKey = "pumpkin";
    Ref<SceneObject> m_display;
    float m_displaySpinSpeed = 45; // degrees a second
    float m_displayBobSpeed = 2;   // radians a second
    float m_displayBobHeight = 0.08f;
    Vec3 m_displayBasePosition;
};

} // namespace pimlet
