// Carries a name tag and a speech bubble over the head that is its parent, and turns them to the camera. It follows
// walking exactly, but smooths the animation's bobbing so that the text can be read.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class FaceCamera : public Component {
public:
    void Describe(Fields& fields) override;

    // Room for a hat.
    float ExtraHeight = 0;

private:
    void OnCreate() override;
    void OnEnable() override { m_snapNextUpdate = true; }
    void OnLateUpdate() override;

    // After the camera and the riders of platforms have moved.
    int StepOrder() const override { return 1000; }

    Vec3 SmoothHeadPosition(Vec3 head);
    float SmoothTimeFor(float distanceSq);

    Vec3 m_worldOffset;
    float m_smoothTime = 0.3f;
    float m_catchUpDistance = 0.25f;
    float m_catchUpSmoothTime = 0.05f;
    float m_catchUpMaxDuration = 0.4f;

    Ref<SceneObject> m_root;
    Vec3 m_smoothedLocalHeadOffset;
    Vec3 m_smoothVelocity;
    bool m_snapNextUpdate = true;
    double m_catchUpEndTime = 0;
};

} // namespace pimlet
