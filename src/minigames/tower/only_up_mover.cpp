/*
 * Every fixed step turns the shared time into an absolute pose, built on the position and rotation
 * stored at creation. No step depends on the one before, so a piece that rested while unwatched
 * takes up its motion where the clock says it should be.
 */
#include "minigames/tower/only_up_mover.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "engine/physics/rigid_body.h"
#include "minigames/tower/shared_clock.h"

namespace pimlet {

namespace {

// One clock for all movers in the process, so that they share a single offset.
ProcessWide<SharedClock> s_clock;

} // namespace

double OnlyUpMover::SharedTime() {
    NetworkManager* network = NetworkManager::Instance();
    const bool isRunning = network && (network->IsServerStarted() || network->Client().IsStarted());
    // Without a running network the clock gets no network time and keeps the offset that it has.
    return s_clock->At(Clock::FixedTime(), isRunning ? std::optional(network->Time().TickTime()) : std::nullopt);
}

void OnlyUpMover::Describe(Fields& fields) {
    fields("mode", m_mode)("phase", m_phase)("offset", m_offset)("moveTime", m_moveTime)("waitTime", m_waitTime);
    fields("axis", m_axis)("degreesPerSecond", m_degreesPerSecond);
    fields("swingAngle", m_swingAngle)("swingPeriod", m_swingPeriod);
}

void OnlyUpMover::OnCreate() {
    m_rigidbody.Attach(Object());
    m_startPosition = Object().Position();
    m_startRotation = Object().Rotation();
    // Only the 3x3 part of the parent's matrix is used, so its translation does not enter the
    // offset.
    m_worldOffset = Object().Parent() ? Mat3{Object().Parent()->WorldMatrix()} * m_offset : m_offset;
}

void OnlyUpMover::OnFixedUpdate() {
    if (!m_rigidbody.IsWatched()) return;
    // The wrap is done in double, before narrowing: below 3600 a float still tells apart about
    // 0.0002 s.
    const float time = m_phase + static_cast<float>(std::fmod(SharedTime(), CLOCK_WRAP));
    switch (m_mode) {
        case Mode::PingPong: {
            const float share = ThereAndBack(Repeat(time, 2 * (m_moveTime + m_waitTime)), m_moveTime, m_waitTime);
            return m_rigidbody->MovePosition(m_startPosition + m_worldOffset * share);
        }
        case Mode::Spin: return TurnTo(Repeat(time * m_degreesPerSecond, 360));
        case Mode::Swing: return TurnTo(m_swingAngle * std::sin(TAU * Repeat(time, m_swingPeriod) / m_swingPeriod));
    }
}

void OnlyUpMover::TurnTo(float degrees) {
    // Multiplied on the right, the turn happens about the piece's own axis.
    m_rigidbody->MoveRotation(m_startRotation * AngleAxis(degrees, m_axis));
}

} // namespace pimlet
