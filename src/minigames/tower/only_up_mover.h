// A piece of the tower that slides, spins or swings by a clock that all peers share, so that everybody sees it in the
// same place without a message. It is networked only so that a rider can name it.
#pragma once

#include "engine/net/net_component.h"
#include "minigames/watched_body.h"

namespace pimlet {

class OnlyUpMover : public NetComponent {
public:
    enum class Mode : int32_t { PingPong, Spin, Swing };

    // The clock starts again after this long, so a motion's cycle should divide it.
    static constexpr double CLOCK_WRAP = 3600;

    static double SharedTime();

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnFixedUpdate() override;

    void TurnTo(float degrees);

    Mode m_mode = Mode::PingPong;
    float m_phase = 0;
    Vec3 m_offset{0, 5, 0}; // in the parent's space
    float m_moveTime = 4;
    float m_waitTime = 1.5f;
    Vec3 m_axis = UP; // in the piece's own space
    float m_degreesPerSecond = 45;
    float m_swingAngle = 45;
    float m_swingPeriod = 3;

    WatchedBody m_rigidbody;
    Vec3 m_startPosition, m_worldOffset;
    Quat m_startRotation;
};

} // namespace pimlet
