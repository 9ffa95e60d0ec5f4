// A client's idea of the ball. It follows the server's keyframes, plays the local player's touches at once and sorts
// them out when the answer comes.
//
// Other avatars are drawn a little in the past, so a far ball is too, or it would leave their feet before they reach
// it. Near the local player it is at the present.
#pragma once

#include <deque>
#include <optional>

#include "engine/base/signal.h"
#include "minigames/football/rules/football_touch.h"
#include "minigames/football/rules/football_trajectory.h"

namespace pimlet {

class FootballPrediction {
public:
    static constexpr float MAX_SHIFT = 0.4f;
    static constexpr float SHIFT_RATE = 0.3f;
    static constexpr float REMOTE_AVATAR_DELAY = 0.1f;
    static constexpr float NEAR_DISTANCE = 4;
    static constexpr float FAR_DISTANCE = 8;
    static constexpr float PENDING_TIMEOUT = 1;
    static constexpr float MAX_SMOOTHING = 3; // a larger correction is a jump

    // These fire when the drawn ball gets there.
    Signal<const FootballPlay&> Touched;
    Signal<FootballHit, Vec3> Struck;
    Signal<Vec3, Vec3> Returned; // to the kickoff: from where, to where

    // The arena must outlive it.
    explicit FootballPrediction(const FootballArena& arena);

    void SetLocalToucherId(int32_t id) { m_localId = id; }
    void Receive(const FootballKeyframe& keyframe, double now);
    void Reject(uint16_t seq);
    // Once a frame, when there is something to display.
    void Advance(double now, float deltaTime, std::optional<Vec3> localFeet);
    // Returns what to report to the server.
    FootballKeyframe PredictLocalTouch(const FootballPlay& play);
    void FadeOffset(float deltaTime);

    bool HasDisplay() const { return m_lastServer.has_value(); }
    // The ball to play, and where to draw it while it glides over from a path that proved wrong.
    FootballBallState Ball() const;
    Vec3 DrawnPosition() const { return m_arena.AboveFloor(Ball().Position + m_visualOffset); }
    bool IsStill() const { return m_display.IsResting(m_arena) && LengthSq(m_visualOffset) < 1e-6f; }

private:
    struct Pending {
        uint16_t seq;
        float age = 0;
    };

    bool IsLocal(const FootballKeyframe& keyframe) const;
    void ShowImmediately(const FootballKeyframe& keyframe, double now);
    void Confirm(const FootballKeyframe& keyframe);
    void Schedule(const FootballKeyframe& keyframe);
    void FallBackToServer();
    void ApplyNow(const FootballKeyframe& keyframe);
    float TargetShift(std::optional<Vec3> localFeet) const;

    const FootballArena& m_arena;
    FootballTrajectory m_display;
    FootballTrajectory::StepCallback m_onStep;
    std::optional<FootballKeyframe> m_lastServer;
    std::deque<FootballKeyframe> m_queue; // for times that the display has not reached
    double m_displayTime = 0;
    float m_shift = 0;           // how far the display runs behind the clock
    float m_remoteDelay = 0.15f; // how late other players' touches are seen
    Vec3 m_visualOffset;

    int32_t m_localId = FootballKeyframe::NO_TOUCHER;
    uint16_t m_localSeq = 0;
    std::optional<Pending> m_pendingLocal;
    bool m_lastTouchLocal = false;
};

} // namespace pimlet
