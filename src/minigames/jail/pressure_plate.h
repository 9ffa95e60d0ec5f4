// A plate in the ground. The server looks whether a player stands on it, and clients sink it and light its lamps.
#pragma once

#include "engine/net/net_component.h"
#include "engine/render/material.h"
#include "engine/scene/tween.h"

namespace pimlet {

class BoxCollider;
class Renderer;

class PressurePlate : public NetComponent {
public:
    static constexpr float CHECK_INTERVAL = 0.1f, DETECTION_MARGIN = 0.05f;

    void Describe(Fields& fields) override;

    bool IsPressed() const { return m_isPressed; }

    // On the server, whenever the plate becomes pressed.
    Signal<> OnUpdateJailState;

private:
    void OnCreate() override;
    void OnStartServer() override;
    void OnFixedUpdate() override;

    bool IsStoodOn() const;
    void OnPressedChanged(bool, bool isPressed, NetSide side);

    Synced<bool> m_isPressed{this, 0};

    Ref<SceneObject> m_plateTransform;
    float m_pressedLocalPosY = 0;
    float m_transitionSpeed = 0.1f;
    Ref<Renderer> m_rend;
    std::vector<Ref<Renderer>> m_indicators;
    MaterialPtr m_pressedMaterial, m_idleMaterial;

    Ref<BoxCollider> m_trigger;
    LayerMask m_playerMask;
    double m_nextCheckTime = 0;
    float m_initLocalPosY = 0;
    Tween m_slide;
};

} // namespace pimlet
