// The ball's path from a keyframe, worked out step by step as far as its owner asks.
#pragma once

#include <functional>

#include "minigames/football/rules/football_arena.h"

namespace pimlet {

class FootballTrajectory {
public:
    static constexpr int MAX_STEPS_PER_CALL = 3000;

    // Called after each step with the state, its time and what was hit. Returns true to stop there.
    using StepCallback = std::function<bool(FootballBallState&, double, FootballHit)>;

    const FootballKeyframe& Keyframe() const { return m_keyframe; }
    const FootballBallState& Cursor() const { return m_cursor; }
    double CursorTime() const { return m_cursorTime; }

    void Reset(const FootballKeyframe& keyframe);
    // Stops at the last whole step before the time. What is beyond MAX_STEPS_PER_CALL is skipped.
    void AdvanceTo(const FootballArena& arena, double time, const StepCallback& onStep = nullptr);
    // For a time between the cursor and the next step.
    Vec3 SamplePosition(const FootballArena& arena, double time) const;
    bool IsResting(const FootballArena& arena) const;

private:
    FootballKeyframe m_keyframe;
    FootballBallState m_cursor;
    double m_cursorTime = 0;
};

} // namespace pimlet
