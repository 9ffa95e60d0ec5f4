// Moves a physics body along a track in the fixed steps, so that whoever stands on it travels with it.
#pragma once

#include "events/train/spline_container.h"

namespace pimlet {

class RigidBody;

class SplineAnimateRigidbody : public Component {
public:
    enum class LoopMode { Once, Loop, LoopEaseInOnce, PingPong };
    enum class Method { Time, Speed }; // which of the two is given; the other follows
    enum class EasingMode { None, EaseIn, EaseOut, EaseInOut };
    enum class AlignmentMode { None, SplineElement, SplineObject, World };
    enum class Axis { X, Y, Z, NegativeX, NegativeY, NegativeZ };

    void Describe(Fields& fields) override;

    void Play() { m_playing = HasTrack(); }
    void Pause() { m_playing = false; }
    void Restart(bool autoplay);
    bool IsPlaying() const { return m_playing; }

    // In passes over the track, and in seconds. Setting either moves the body there at once.
    float NormalizedTime() const { return m_normalizedTime; }
    void SetNormalizedTime(float passes);
    float ElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds);

    // A share of the track's length.
    float StartOffset() const { return m_startOffset; }
    void SetStartOffset(float offset) { m_startOffset = Clamp01(offset); }

    // Only the one that the method names can be set.
    float Duration() const { return m_duration; }
    void SetDuration(float seconds);
    float MaxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(float speed);

    SplineContainer* Container() const { return m_target.Get(); }
    void SetContainer(SplineContainer* container);

    bool PlayOnAwake = true;
    LoopMode Loop = LoopMode::Loop;
    Method AnimationMethod = Method::Time;
    EasingMode Easing = EasingMode::None;
    AlignmentMode Alignment = AlignmentMode::SplineElement;
    Axis ObjectForwardAxis = Axis::Z;
    Axis ObjectUpAxis = Axis::Y;

    // After every move, and after one that ended a pass.
    Signal<Vec3, Quat> Updated;
    Signal<> Completed;

private:
    enum class Motion { Step, Jump };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

    bool HasTrack() const { return m_target && !m_target->IsEmpty(); }
    void DeriveSpeedOrDuration();
    void Advance(float deltaTime);
    float Ease(float share) const;
    void Move(Motion motion);
    Quat RotationAt(float place) const;

    Ref<SplineContainer> m_target;
    float m_duration = 1;
    float m_maxSpeed = 10;
    float m_startOffset = 0;

    Ref<RigidBody> m_rigidbody;
    bool m_playing = false;
    bool m_endReached = false;
    float m_normalizedTime = 0;
    float m_elapsedTime = 0;
};

} // namespace pimlet
