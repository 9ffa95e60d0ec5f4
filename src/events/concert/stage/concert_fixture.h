// One light of the stage: a moving head, whose yoke pans and whose head tilts, or a fixed light that only swings a
// little. The show aims it, sets its output and ticks it; it follows at the speed of a real motor.
#pragma once

#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace pimlet {

enum class ConcertFixtureGroup : int32_t { FRONT, ARC, BACK, WASH, SKY };

class ConcertFixture : public Component {
public:
    // At or below this a light counts as dark, and is not drawn.
    static constexpr float DIMMER_EPSILON = 0.004f;

    struct PanTilt {
        float pan = 0;
        float tilt = 0;
    };

    void Describe(Fields& fields) override;
    void Init();

    void SetOn(bool on);
    void AimAt(Vec3 point) { AimDirection(point - Origin()); }
    void AimDirection(Vec3 direction);
    void SetOutput(Color color, float dimmer, float width);
    void Tick(float deltaTime, float speedScale);

    ConcertFixtureGroup Group() const { return m_group; }
    int Side() const { return Order < -0.1f ? -1 : Order > 0.1f ? 1 : 0; }
    bool IsMovingHead() const { return m_yoke && m_head; }
    Vec3 Origin() const { return m_beam->Position(); }
    Vec3 BeamDirection() const { return m_beam->Forward(); }
    // Where it pointed when it was hung.
    Vec3 HomeDirection() const;
    Light* RealtimeLight() const { return m_light.Get(); }
    bool IsLit() const { return m_isOn && m_dimmer > DIMMER_EPSILON; }

    // The nearer of the two poses that point along a direction in the fixture's own frame. At rest it shines up.
    PanTilt ToPanTilt(Vec3 direction) const;
    static float NormalizeAngle(float degrees) { return Repeat(degrees + 180, 360) - 180; }
    static float ClosestAngle(float degrees, float reference) { return reference + DeltaAngle(reference, degrees); }

    // Its place in its group, which the show sets: from -1 to 1, and from 0.
    float Order = 0;
    int Index = 0;

private:
    static constexpr Color NEVER_WRITTEN{-1, -1, -1, -1};

    struct BeamPart {
        Ref<Renderer> renderer;
        MaterialPtr material;
        float fullBrightness = 1;
        float lastBrightness = -1;
    };

    void ShowBeamAndLight();
    void WriteBeam(Color color);
    void WriteLens(Color color);
    void WriteLight(Color color);
    void MoveHead(float deltaTime, float speedScale);
    void SwingBeam(float deltaTime, float speedScale);

    ConcertFixtureGroup m_group = ConcertFixtureGroup::FRONT;
    Ref<SceneObject> m_yoke;
    Ref<SceneObject> m_head;
    float m_panRange = 540;
    float m_tiltRange = 125;
    float m_maxPanSpeed = 260;
    float m_maxTiltSpeed = 200;
    float m_smoothTime = 0.16f;
    float m_maxDeviation = 18;
    Ref<SceneObject> m_beam;
    std::vector<Ref<Renderer>> m_beamRenderers;
    Ref<Renderer> m_lens;
    float m_lensIntensity = 2.5f;
    Color m_lensOffColor{0.02f, 0.02f, 0.025f, 1};
    Ref<Light> m_light;

    bool m_initialized = false;
    bool m_isOn = false;
    Vec3 m_homeLocalDirection;
    Quat m_homeBeamRotation;
    Vec3 m_baseScale;
    Vec3 m_targetDirection;
    Vec3 m_currentDirection;
    PanTilt m_pose;
    PanTilt m_velocity;
    float m_dimmer = 0;

    std::vector<BeamPart> m_beamParts;
    MaterialPtr m_lensMaterial;
    Color m_lastColor = NEVER_WRITTEN;
    Color m_lastLensColor = NEVER_WRITTEN;
    float m_lastWidth = -1;
    float m_lightIntensity = 0;
};

} // namespace pimlet
