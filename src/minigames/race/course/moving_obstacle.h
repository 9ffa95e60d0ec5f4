// The moving parts of the obstacle course. Their race steps them, and resets them at each start, so every client has
// its own and nothing about them is sent. They are networked only so that a rider can name the one it stands on.
#pragma once

#include "engine/net/net_component.h"
#include "minigames/watched_body.h"

namespace pimlet {

class MovingObstacle : public NetComponent {
public:
    virtual void SetInitState() {}
    virtual void CustomFixedUpdate(bool /*isLocalPlayerRacing*/) {}

protected:
    void OnCreate() override { m_rigidbody.Attach(Object()); }

    WatchedBody m_rigidbody;
};

// Travels to and fro, and waits at each end.
class MovingPlatform : public MovingObstacle {
public:
    void Describe(Fields& fields) override;
    void SetInitState() override;
    void CustomFixedUpdate(bool) override;

    void StartMoving();
    void StopMoving() { m_isMoving = false; }

private:
    void OnStart() override;

    Vec3 m_offset; // in world space
    float m_moveTime = 10;
    float m_waitTime = 2;
    float m_cycleOffset = 0;
    bool m_startMovingOnStart = true;

    Vec3 m_startPosition;
    double m_cycleStartTime = 0;
    bool m_isMoving = false;
};

// Turns about the vertical, whatever rotation it was given.
class RotateObstacle : public MovingObstacle {
public:
    void Describe(Fields& fields) override;
    void SetInitState() override { m_angle = 0; }
    void CustomFixedUpdate(bool) override;

private:
    float m_rotationSpeed = 150;
    float m_angle = 0;
};

// A pendulum about its own x axis.
class SwingObstacle : public MovingObstacle {
public:
    void Describe(Fields& fields) override;
    void SetInitState() override;
    void CustomFixedUpdate(bool isLocalPlayerRacing) override;

private:
    void OnCreate() override;

    // 0 at the start end, 1 at the other.
    float SwingPosition() const;
    void Apply(float position);

    float m_swingTime = 3;
    float m_angleOffset = 1; // radians to each side
    float m_timeOffset = 0;
    Ref<SceneObject> m_soundLocation;

    Quat m_startRotation, m_targetRotation;
    float m_elapsedTime = 0;
    float m_lastT = 0;
};

} // namespace pimlet
