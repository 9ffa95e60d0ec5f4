// The server's game: the true ball, the judging of touches, the score and the kickoffs. There are no teams and no
// phases; whoever is on the pitch plays. All times are network time.
#pragma once

#include <map>
#include <span>

#include "engine/base/signal.h"
#include "minigames/football/rules/football_history.h"
#include "minigames/football/rules/football_touch.h"
#include "minigames/football/rules/football_trajectory.h"

namespace pimlet {

class FootballMatch {
public:
    static constexpr double MAX_REWIND = 0.45;
    static constexpr double MIN_TOUCH_INTERVAL = 0.04;
    static constexpr float TOUCH_TOLERANCE = 2.5f; // from a reported ball to the server's
    static constexpr float TOUCHER_TOLERANCE = 6;  // and to the reporter's avatar
    static constexpr double RESYNC_INTERVAL = 2;
    static constexpr double GOAL_CELEBRATION = 3;
    static constexpr double IDLE_RESET_DELAY = 60;
    static constexpr double SCORE_RESET_DELAY = 150;

    struct Bot {
        int32_t id;
        FootballPlayerBody body;
    };

    Signal<const FootballKeyframe&> Broadcast;
    // The goal's index, the last toucher, and whether it wins the match. The score has changed already.
    Signal<int, int32_t, bool> Scored;

    // The arena must outlive the match. With a win score below 1 nobody ever wins.
    FootballMatch(const FootballArena& arena, Vec3 kickoff, int winScore);

    void Start(double now);
    void Update(double now, std::span<const Bot> bots = {});
    // A touch as its client reports it. If it is plausible, the ball is rewound to it and flown on from there.
    bool TryAccept(FootballKeyframe touch, Vec3 toucherFeet);

    const FootballTrajectory& Trajectory() const { return m_serverTrajectory; }
    uint8_t ScoreBlue() const { return m_blue; }
    uint8_t ScoreRed() const { return m_red; }
    double LockedUntil() const { return m_lockedUntil; }

private:
    bool IsLockedAt(double time) const { return time < m_lockedUntil || m_resetAt; }
    bool HasTouchedWithin(int32_t toucherId, double seconds) const;
    bool IsWellFormed(const FootballKeyframe& touch) const;
    void UpdateBotTouches(std::span<const Bot> bots);
    void ApplyTouch(const FootballKeyframe& touch);
    void KickOff();
    void ApplyEvent(FootballKeyframe keyframe);
    void Send(FootballKeyframe& keyframe);
    void OnServerStep(const FootballBallState& state, double time);
    void OnGoal(int goalIndex, double time);
    void ResumeAfterGoal();
    void TidyUpWhenIdle();
    void Resync();

    const FootballArena& m_arena;
    Vec3 m_kickoff;
    int m_winScore;

    FootballTrajectory m_serverTrajectory;
    FootballTrajectory::StepCallback m_onStep;
    FootballHistory m_history;
    std::map<int32_t, double> m_lastTouchByClient;
    int32_t m_lastToucherId = FootballKeyframe::NO_TOUCHER;
    uint32_t m_serverSeq = 0;
    uint8_t m_blue = 0;
    uint8_t m_red = 0;

    double m_serverNow = 0;
    double m_lockedUntil = 0;
    double m_lastEventTime = 0; // no touch is placed before it
    double m_lastTouchTime = 0;
    double m_lastActivityTime = 0;
    double m_lastBroadcastTime = 0;
    std::optional<double> m_resetAt; // the kickoff after a goal
    bool m_resetScoreOnKickoff = false;
    bool m_restBroadcast = false;
};

} // namespace pimlet
