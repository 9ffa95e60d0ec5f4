/*
 * Moves a ball state from its keyframe through fixed steps of FootballArena::STEP. AdvanceTo keeps
 * m_cursor and m_cursorTime in pace with each other, and SamplePosition fills the gap up to the
 * next step without changing either.
 */
#include "minigames/football/rules/football_trajectory.h"

namespace pimlet {

void FootballTrajectory::Reset(const FootballKeyframe& keyframe) {
    m_keyframe = keyframe;
    m_cursor = keyframe.State;
    m_cursorTime = keyframe.Time;
}

void FootballTrajectory::AdvanceTo(const FootballArena& arena, double time, const StepCallback& onStep) {
    constexpr double STEP = FootballArena::STEP;
    for (int steps = 0; steps < MAX_STEPS_PER_CALL; ++steps) {
        if (m_cursorTime + STEP > time) return;
        if (IsResting(arena)) {
            // A resting ball needs no simulation, so whole steps are skipped without calling
            // onStep. Rounding down keeps the cursor at or before the time: 2.5 steps behind moves
            // it on by 2.
            m_cursorTime += std::floor((time - m_cursorTime) / STEP) * STEP;
            return;
        }
        const FootballHit hit = arena.Step(m_cursor);
        m_cursorTime += STEP;
        if (onStep && onStep(m_cursor, m_cursorTime, hit)) return;
    }
    // Reached only after 3000 steps: the ball stays where it got to and only the clock catches up.
    m_cursorTime = time;
}

Vec3 FootballTrajectory::SamplePosition(const FootballArena& arena, double time) const {
    const float ahead = std::clamp(static_cast<float>(time - m_cursorTime), 0.0f, FootballArena::STEP);
    Vec3 position = m_cursor.Position + m_cursor.Velocity * ahead;
    // Gravity would pull a rolling ball below the floor between steps.
    if (!arena.IsRolling(m_cursor)) position.y -= 0.5f * arena.Gravity * ahead * ahead;
    return arena.AboveFloor(position);
}

bool FootballTrajectory::IsResting(const FootballArena& arena) const {
    return LengthSq(m_cursor.Velocity) == 0 && arena.IsOnFloor(m_cursor);
}

} // namespace pimlet
