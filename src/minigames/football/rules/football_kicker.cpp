/*
 * Turns one frame of button, body and ball into at most one play. ReadButton first makes a release
 * into a kick request, then Update either kicks with it or tries a touch of the body. The request
 * and the two cooldown times carry over between frames.
 */
#include "minigames/football/rules/football_kicker.h"

namespace pimlet {

float FootballKicker::GetCharge01(double heldSeconds) {
    // A button held for 0.495 s gives (0.495 - 0.12) / 0.75 = 0.5, and the charge is full from
    // 0.87 s on.
    return Clamp01((static_cast<float>(heldSeconds) - CHARGE_DEAD_TIME) / CHARGE_FULL_TIME);
}

bool FootballKicker::IsInChargeRange(const FootballPlayerBody& body, const FootballBallState& ball) {
    return glm::distance(body.Feet, ball.Position) < CHARGE_START_RANGE;
}

std::optional<FootballPlay> FootballKicker::Update(const FootballArena& arena, const Frame& frame) {
    ReadButton(frame);
    if (m_kickRequest && frame.time - m_kickRequest->time > KICK_BUFFER) m_kickRequest.reset();
    m_canKick = !frame.isLocked && FootballTouch::CanKick(frame.body, frame.ball);

    // The server refuses a touch on the heels of another. So a kick goes before a touch of the body in the same frame,
    // and after one it waits in its buffer.
    std::optional<FootballPlay> play;
    if (m_kickRequest && m_canKick && frame.time >= m_nextKickTime) {
        play = FootballTouch::Kick(arena, frame.body, frame.ball, frame.aim, m_kickRequest->power);
        m_kickRequest.reset();
        m_nextLocalTouchTime = frame.time + KICK_TOUCH_COOLDOWN;
    } else if (!frame.isLocked && frame.time >= m_nextLocalTouchTime) {
        play = FootballTouch::TryTouch(arena, frame.body, frame.ball);
        if (play) m_nextLocalTouchTime = frame.time + LOCAL_TOUCH_COOLDOWN;
    }
    if (play) m_nextKickTime = frame.time + LOCAL_TOUCH_COOLDOWN;
    return play;
}

void FootballKicker::Cancel() {
    m_chargeStart.reset();
    m_kickRequest.reset();
    m_canKick = false;
}

void FootballKicker::ReadButton(const Frame& frame) {
    if (frame.button == Button::Pressed && IsInChargeRange(frame.body, frame.ball)) m_chargeStart = frame.time;
    // The charge must be read before the start is cleared below, or the kick would have no power.
    // Taken clears the start without a request.
    if (frame.button == Button::Up && IsCharging()) m_kickRequest = {frame.time, Charge01(frame.time)};
    if (frame.button == Button::Up || frame.button == Button::Taken) m_chargeStart.reset();
}

} // namespace pimlet
