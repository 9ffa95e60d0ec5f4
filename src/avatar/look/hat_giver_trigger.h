// Puts a hat on the player who steps into it, and turns and bobs the one on show.
#pragma once

#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace pimlet {

class HatGiverTrigger : public Component, public ContactListener {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    std::string m_hatKey = "pumpkin";
    Ref<SceneObject> m_display;
    float m_displaySpinSpeed = 45; // degrees a second
    float m_displayBobSpeed = 2;   // radians a second
    float m_displayBobHeight = 0.08f;
    Vec3 m_displayBasePosition;
};

} // namespace pimlet
