/*
 * Runs the server's ball and turns whatever changes its flight into numbered keyframes. Update
 * lets the bots play, then advances the trajectory, whose steps come back through OnServerStep to
 * fill the history and find goals. Touches and kickoffs go through ApplyEvent, which rewrites the
 * history from their time on and flies the ball up to the present again. A goal locks the ball
 * until shortly after the next kickoff.
 */
#include "minigames/football/rules/football_match.h"

#include "engine/base/log.h"

namespace pimlet {
namespace {

constexpr float MAX_REPORTED_SPEED_SQ = 1271.6f; // a tenth over the square of the touch rules' own limit
constexpr float KICKOFF_DROP = 1.5f;
constexpr double KICKOFF_LOCK = 0.2;
constexpr float KICKOFF_AREA = 2;
constexpr float BOT_RANGE = 3;
constexpr double BOT_TOUCH_INTERVAL = 0.1;
constexpr int MAX_SCORE = 99;

} // namespace

FootballMatch::FootballMatch(const FootballArena& arena, Vec3 kickoff, int winScore)
    : m_arena(arena), m_kickoff(kickoff), m_winScore(winScore) {
    m_onStep = [this](FootballBallState& state, double time, FootballHit) {
        OnServerStep(state, time);
        return false;
    };
}

void FootballMatch::Start(double now) {
    m_serverNow = m_lastTouchTime = now;
    KickOff();
}

void FootballMatch::Update(double now, std::span<const Bot> bots) {
    m_serverNow = std::max(m_serverNow, now);
    // Bots play the ball where the last update left it, so this comes before the advance.
    UpdateBotTouches(bots);
    m_serverTrajectory.AdvanceTo(m_arena, m_serverNow, m_onStep);

    const FootballBallState& ball = m_serverTrajectory.Cursor();
    // A ball with a NaN in it is caught by the first test, before its position is compared with
    // anything.
    if (!ball.IsValid() || !m_arena.Contains(ball.Position, 1)) {
        Log::Warning("[FootballBall] Ball left the pitch, reset");
        KickOff();
    } else if (m_resetAt) {
        if (m_serverNow >= *m_resetAt) ResumeAfterGoal();
    } else {
        TidyUpWhenIdle();
        Resync();
    }
}

bool FootballMatch::TryAccept(FootballKeyframe touch, Vec3 toucherFeet) {
    if (IsLockedAt(m_serverNow) || !IsWellFormed(touch)) return false;
    if (HasTouchedWithin(touch.ToucherId, MIN_TOUCH_INTERVAL)) return false;

    // The reported time is forced between the last event and now, and at most 0.45 s back. At
    // 10.0, with the last event at 9.0, a touch reported for 9.2 is placed at 9.55.
    touch.Time = std::min(m_serverNow, std::max({touch.Time, m_lastEventTime, m_serverNow - MAX_REWIND}));
    const Vec3 ballThen = m_history.Sample(touch.Time).value_or(m_serverTrajectory.Cursor().Position);
    const bool isPlausible = glm::distance(ballThen, touch.State.Position) <= TOUCH_TOLERANCE &&
                             glm::distance(toucherFeet, touch.State.Position) <= TOUCHER_TOLERANCE;
    if (!isPlausible) return false;

    touch.State.Position = m_arena.AboveFloor(touch.State.Position);
    ApplyTouch(touch);
    return true;
}

bool FootballMatch::HasTouchedWithin(int32_t toucherId, double seconds) const {
    const auto last = m_lastTouchByClient.find(toucherId);
    return last != m_lastTouchByClient.end() && m_serverNow - last->second < seconds;
}

bool FootballMatch::IsWellFormed(const FootballKeyframe& touch) const {
    // A client may not send a Reset or Resync. A NaN time has to be refused here because it would
    // pass through the min and max in TryAccept, while an infinite one is simply clamped there.
    return IsPlayerTouch(touch.Kind) && touch.State.IsValid() && !std::isnan(touch.Time) &&
           LengthSq(touch.State.Velocity) <= MAX_REPORTED_SPEED_SQ && m_arena.Contains(touch.State.Position, 0.5f);
}

void FootballMatch::UpdateBotTouches(std::span<const Bot> bots) {
    for (const auto& [id, body] : bots) {
        // Asked again for each bot, since ApplyTouch flies the ball on to the present and may
        // score a goal on the way.
        if (IsLockedAt(m_serverNow)) return;
        const FootballBallState& ball = m_serverTrajectory.Cursor();
        if (glm::distance(body.Feet, ball.Position) > BOT_RANGE || HasTouchedWithin(id, BOT_TOUCH_INTERVAL)) continue;
        if (const auto play = FootballTouch::TryTouch(m_arena, body, ball)) {
            ApplyTouch(
                {.Time = m_serverTrajectory.CursorTime(), .State = play->State, .ToucherId = id, .Kind = play->Kind});
        }
    }
}

void FootballMatch::ApplyTouch(const FootballKeyframe& touch) {
    // Older entries no longer hold anybody back, and would pile up on a server that is left running.
    std::erase_if(m_lastTouchByClient,
                  [&](const auto& last) { return m_serverNow - last.second > BOT_TOUCH_INTERVAL; });
    // The time of acceptance counts here, not the time the touch claims. As older entries are
    // erased above, HasTouchedWithin cannot answer for spans longer than BOT_TOUCH_INTERVAL.
    m_lastTouchByClient[touch.ToucherId] = m_lastTouchTime = m_serverNow;
    ApplyEvent(touch);
}

void FootballMatch::KickOff() {
    ApplyEvent({.Time = m_serverNow, .State = {m_kickoff + UP * KICKOFF_DROP, {}}, .Kind = FootballTouchKind::Reset});
}

void FootballMatch::ApplyEvent(FootballKeyframe keyframe) {
    // The toucher and the event time are set before the flight below, because a goal during it
    // reports the one and overwrites the other.
    m_lastToucherId = keyframe.ToucherId;
    m_lastActivityTime = m_serverNow;
    m_lastEventTime = keyframe.Time;
    m_restBroadcast = false;
    // Forgetting comes before pushing, so that the entries stay in order of time, which Sample
    // relies on when it searches from the newest back.
    m_history.ForgetFrom(keyframe.Time);
    m_history.Push(keyframe.Time, keyframe.State);

    Send(keyframe);
    m_serverTrajectory.Reset(keyframe);
    m_serverTrajectory.AdvanceTo(m_arena, m_serverNow, m_onStep);
}

void FootballMatch::Send(FootballKeyframe& keyframe) {
    // Numbers start at 1 and rise with each broadcast, so a client can drop a late or repeated
    // keyframe.
    keyframe.Seq = ++m_serverSeq;
    m_lastBroadcastTime = m_serverNow;
    Broadcast(keyframe);
}

void FootballMatch::OnServerStep(const FootballBallState& state, double time) {
    m_history.Push(time, state);
    // Without this a ball lying in the net would score again at every step.
    if (IsLockedAt(time)) return;
    const int goalIndex = m_arena.GetGoalScored(state);
    if (goalIndex != FootballArena::NO_GOAL) OnGoal(goalIndex, time);
}

void FootballMatch::OnGoal(int goalIndex, double time) {
    // Goal 0 is blue's, so a ball in it is a point for red.
    uint8_t& score = goalIndex == 0 ? m_red : m_blue;
    if (score < MAX_SCORE) ++score;
    m_resetScoreOnKickoff = m_winScore >= 1 && std::max(m_blue, m_red) >= m_winScore;
    // Counted from the step that scored, not from the update. A goal at 20.0 gives a kickoff at
    // 23.0 and a lock until 23.2.
    m_resetAt = time + GOAL_CELEBRATION;
    m_lockedUntil = *m_resetAt + KICKOFF_LOCK;
    m_lastEventTime = time;
    m_lastActivityTime = m_serverNow;
    Scored(goalIndex, m_lastToucherId, m_resetScoreOnKickoff);
}

void FootballMatch::ResumeAfterGoal() {
    m_resetAt.reset();
    if (std::exchange(m_resetScoreOnKickoff, false)) m_blue = m_red = 0;
    KickOff();
}

void FootballMatch::TidyUpWhenIdle() {
    // A ball resting near the kickoff spot is left alone, or it would be dropped again after every
    // idle delay.
    const bool isAstray = glm::length(Horizontal(m_serverTrajectory.Cursor().Position - m_kickoff)) > KICKOFF_AREA;
    if (m_serverNow - m_lastActivityTime > IDLE_RESET_DELAY && m_serverTrajectory.IsResting(m_arena) && isAstray)
        KickOff();
    if (m_serverNow - m_lastTouchTime > SCORE_RESET_DELAY) m_blue = m_red = 0;
}

void FootballMatch::Resync() {
    const bool isResting = m_serverTrajectory.IsResting(m_arena);
    // A resting ball is sent once, until an event or renewed movement clears the flag. A moving
    // one is sent every two seconds.
    const bool isDue = isResting ? !m_restBroadcast : m_serverNow - m_lastBroadcastTime > RESYNC_INTERVAL;
    if (!isDue) return;
    m_restBroadcast = isResting;
    FootballKeyframe keyframe{.Time = m_serverTrajectory.CursorTime(),
                              .State = m_serverTrajectory.Cursor(),
                              .Kind = FootballTouchKind::Resync};
    Send(keyframe);
}

} // namespace pimlet
