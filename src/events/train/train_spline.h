// One car of the train. It fades in and out by the track's "Opacity", is solid only while it can be seen, and puffs
// along with a squash and a stretch. Being networked is what lets every client place its riders on it.
#pragma once

#include "engine/audio/sound_instance.h"
#include "engine/net/net_component.h"
#include "engine/render/material.h"
#include "events/train/spline_animate_rigidbody.h"

namespace pimlet {

class Collider;
class Renderer;

class TrainSpline : public NetComponent {
public:
    void Describe(Fields& fields) override;

    SplineAnimateRigidbody& SplineAnimate() const { return *m_splineAnimate; }
    void StartTrain();

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnStopNetwork() override;

    void UpdateOpacity();
    void UpdateScale();
    void UpdateSound();

    Ref<SplineAnimateRigidbody> m_splineAnimate;
    float m_duration = 1; // of one squash and stretch
    float m_scaleMultiplier = 0.22f;
    bool m_playSound = false;
    SoundEvent m_trainEventRef;
    std::vector<Ref<Collider>> m_trainColliders; // it is heard while any of these is solid

    // The model is a child, which a server does without. Only it is squashed, so the floor stays still underfoot.
    Ref<Renderer> m_model;
    Vec3 m_defaultScale;
    std::optional<SplineData> m_opacityData;
    float m_opacity = -1;
    SoundInstance m_soundInstance;
    bool m_isHeard = false;
};

} // namespace pimlet
