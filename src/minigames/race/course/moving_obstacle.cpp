/*
 * Moves the course's platforms, rotors and pendulums. Each fixed step works out a pose from
 * elapsed time and hands it to the rigid body if that is watched. Time is kept even while the body
 * is not watched, so an obstacle is in the right place when it is watched again.
 */
#include "minigames/race/course/moving_obstacle.h"

#include "avatar/sound/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/ease.h"

namespace pimlet {

void MovingPlatform::Describe(Fields& fields) {
    fields("offset", m_offset)("moveTime", m_moveTime)("waitTime", m_waitTime)("cycleOffset", m_cycleOffset);
    fields("startMovingOnStart", m_startMovingOnStart);
}

void MovingPlatform::OnStart() {
    m_startPosition = Object().Position();
    if (m_startMovingOnStart) StartMoving();
}

void MovingPlatform::StartMoving() {
    m_isMoving = true;
    // Dating the start back enters the cycle partway: an offset of 3 begins three seconds in.
    m_cycleStartTime = Clock::Time() - m_cycleOffset;
}

void MovingPlatform::SetInitState() {
    m_rigidbody->Teleport(m_startPosition, m_rigidbody->Rotation());
    // A reset sets the platform moving even if it had been stopped or was not set to start by
    // itself.
    StartMoving();
}

void MovingPlatform::CustomFixedUpdate(bool) {
    if (!m_isMoving) return;
    // A full cycle is there, wait, back, wait: 2 * (10 + 2) = 24 seconds with the defaults.
    if (Clock::Time() - m_cycleStartTime >= 2 * (m_moveTime + m_waitTime)) m_cycleStartTime = Clock::Time();
    if (!m_rigidbody.IsWatched()) return;
    // The subtraction is done in double, so a long-running clock does not cost precision.
    const auto time = static_cast<float>(Clock::Time() - m_cycleStartTime);
    m_rigidbody->MovePosition(m_startPosition + m_offset * ThereAndBack(time, m_moveTime, m_waitTime));
}

void RotateObstacle::Describe(Fields& fields) {
    fields("rotationSpeed", m_rotationSpeed);
}

void RotateObstacle::CustomFixedUpdate(bool) {
    // Wrapping keeps the angle small however long it turns; 150 degrees a second makes a turn in
    // 2.4 seconds.
    m_angle = Repeat(m_angle + m_rotationSpeed * Clock::DeltaTime(), 360);
    if (m_rigidbody.IsWatched()) m_rigidbody->MoveRotation(FromYaw(m_angle));
}

void SwingObstacle::Describe(Fields& fields) {
    fields("swingTime", m_swingTime)("angleOffset", m_angleOffset)("timeOffset", m_timeOffset);
    fields("soundLocation", m_soundLocation);
}

void SwingObstacle::OnCreate() {
    // The base attaches m_rigidbody, which Apply relies on.
    MovingObstacle::OnCreate();
    m_startRotation = Object().Rotation() * AngleAxis(-Degrees(m_angleOffset), RIGHT);
    m_targetRotation = Object().Rotation() * AngleAxis(Degrees(m_angleOffset), RIGHT);
}

void SwingObstacle::SetInitState() {
    m_elapsedTime = 0;
    Apply(SwingPosition());
}

void SwingObstacle::CustomFixedUpdate(bool isLocalPlayerRacing) {
    // The swoosh starts as the pendulum gathers speed, so that it peaks at the bottom.
    constexpr float OUTWARD = 0.16f, HOMEWARD = 0.84f;
    m_elapsedTime = Repeat(m_elapsedTime + Clock::DeltaTime(), 2 * m_swingTime);
    const float t = SwingPosition();
    // Compares this step with the last, so a crossing sounds once: 0.15 to 0.18 triggers the
    // outward swoosh, and 0.18 to 0.21 does not. Apply overwrites m_lastT, so it has to come after
    // this.
    const bool swooshes = (t > OUTWARD && m_lastT < OUTWARD) || (t < HOMEWARD && m_lastT > HOMEWARD);
    if (swooshes && isLocalPlayerRacing && SoundManager::IsInstanced()) {
        Audio::PlayOneShotAttached(SoundManager::Instance()->SwooshEventRef(), m_soundLocation);
    }
    Apply(t);
}

float SwingObstacle::SwingPosition() const {
    // With a swingTime of 3, 4.5 seconds is halfway home: 1.5 / 3 = 0.5, which the easing leaves
    // at 0.5.
    return Eased(Ease::InOutSine, PingPong(m_elapsedTime + m_timeOffset, m_swingTime) / m_swingTime);
}

void SwingObstacle::Apply(float position) {
    // Set before the early return, so crossings are tracked for an unwatched body, and a reset is
    // not taken for one.
    m_lastT = position;
    if (!m_rigidbody.IsWatched()) return;
    // The weighted sum of two rotations is shorter than unit length, so it must be normalized.
    m_rigidbody->MoveRotation(glm::normalize(m_startRotation * (1 - position) + m_targetRotation * position));
}

} // namespace pimlet
