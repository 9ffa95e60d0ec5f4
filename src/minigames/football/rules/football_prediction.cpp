/*
 * Keeps a displayed trajectory that switches from keyframe to keyframe. Those from the server wait
 * in a queue until the display, which may run behind the clock, reaches their time. A local touch
 * is applied at once and holds the others off until it is confirmed, rejected or timed out. Each
 * switch goes through ApplyNow, which turns the jump between the two paths into an offset that
 * FadeOffset then shrinks.
 */
#include "minigames/football/rules/football_prediction.h"

namespace pimlet {
namespace {

constexpr float DELAY_SMOOTHING = 0.3f;
constexpr float LOCAL_GLIDE_TIME = 0.1f, REMOTE_GLIDE_TIME = 0.2f;

bool StartTheSameFlight(const FootballKeyframe& a, const FootballKeyframe& b) {
    return std::abs(a.Time - b.Time) <= 1e-4 && DistanceSq(a.State.Position, b.State.Position) <= 1e-6f &&
           DistanceSq(a.State.Velocity, b.State.Velocity) <= 1e-6f;
}

} // namespace

FootballPrediction::FootballPrediction(const FootballArena& arena) : m_arena(arena) {
    m_onStep = [this](FootballBallState& state, double, FootballHit hit) {
        if (hit.Impact != FootballImpact::None) Struck(hit, state.Position);
        return false;
    };
}

void FootballPrediction::Receive(const FootballKeyframe& keyframe, double now) {
    if (!m_lastServer) return ShowImmediately(keyframe, now);
    if (keyframe.Seq <= m_lastServer->Seq) return;
    // Kept even while a local touch is pending, so that FallBackToServer has the newest state to
    // return to.
    m_lastServer = keyframe;

    if (!IsLocal(keyframe) && IsPlayerTouch(keyframe.Kind)) {
        // A touch from 9.85 received at 10.0 gives 0.15 + 0.1 = 0.25, which moves a stored delay
        // of 0.15 to 0.18.
        const float delay = std::clamp(static_cast<float>(now - keyframe.Time) + REMOTE_AVATAR_DELAY, 0.0f, MAX_SHIFT);
        m_remoteDelay = Lerp(m_remoteDelay, delay, DELAY_SMOOTHING);
    }
    // While a local touch is on its way, only the answer to it moves the ball.
    if (!m_pendingLocal) {
        Schedule(keyframe);
    } else if (IsLocal(keyframe) && keyframe.ToucherSeq == m_pendingLocal->seq) {
        Confirm(keyframe);
    }
}

void FootballPrediction::Reject(uint16_t seq) {
    // The answer to an earlier touch must not undo a newer one.
    if (m_pendingLocal && m_pendingLocal->seq == seq) FallBackToServer();
}

void FootballPrediction::Advance(double now, float deltaTime, std::optional<Vec3> localFeet) {
    if (m_pendingLocal) {
        m_pendingLocal->age += deltaTime;
        if (m_pendingLocal->age > PENDING_TIMEOUT) FallBackToServer();
    }
    m_shift = MoveTowards(m_shift, TargetShift(localFeet), SHIFT_RATE * deltaTime);
    // The displayed time never runs backwards, even if the clock is corrected or the shift grows.
    const double target = std::max(m_displayTime, now - m_shift);

    // Each waiting keyframe takes over at its own time, where the two paths meet, so that nothing needs smoothing.
    for (; !m_queue.empty() && m_queue.front().Time <= target; m_queue.pop_front()) {
        // The old path is flown right up to the switch, with its impacts reported, before ApplyNow
        // compares the two positions at m_displayTime.
        m_displayTime = m_queue.front().Time;
        m_display.AdvanceTo(m_arena, m_displayTime, m_onStep);
        ApplyNow(m_queue.front());
    }
    m_displayTime = target;
    m_display.AdvanceTo(m_arena, m_displayTime, m_onStep);
}

FootballKeyframe FootballPrediction::PredictLocalTouch(const FootballPlay& play) {
    FootballKeyframe keyframe{.Time = m_displayTime,
                              .State = play.State,
                              .ToucherId = m_localId,
                              .ToucherSeq = ++m_localSeq,
                              .Kind = play.Kind};
    // What was waiting describes a flight without this touch.
    m_queue.clear();
    ApplyNow(keyframe);
    m_pendingLocal = Pending{m_localSeq};
    // ApplyNow announces only other players' touches, so the local one is announced here.
    Touched(play);
    return keyframe;
}

void FootballPrediction::FadeOffset(float deltaTime) {
    // After one glide time about 37% of the offset is left, whatever the frame rate.
    m_visualOffset *= std::exp(-deltaTime / (m_lastTouchLocal ? LOCAL_GLIDE_TIME : REMOTE_GLIDE_TIME));
}

FootballBallState FootballPrediction::Ball() const {
    return {m_display.SamplePosition(m_arena, m_displayTime), m_display.Cursor().Velocity};
}

bool FootballPrediction::IsLocal(const FootballKeyframe& keyframe) const {
    // Until a local id is set, m_localId is NO_TOUCHER too, and without the first test kickoffs
    // and resyncs would pass for local touches.
    return keyframe.ToucherId != FootballKeyframe::NO_TOUCHER && keyframe.ToucherId == m_localId;
}

void FootballPrediction::ShowImmediately(const FootballKeyframe& keyframe, double now) {
    m_lastServer = keyframe;
    // The display must not start before the flight it shows.
    m_displayTime = std::max(now, keyframe.Time);
    m_display.Reset(keyframe);
    m_display.AdvanceTo(m_arena, m_displayTime);
}

void FootballPrediction::Confirm(const FootballKeyframe& keyframe) {
    m_pendingLocal.reset();
    // If the server took the touch as it was predicted, the display is already on the right path
    // and stays untouched.
    if (!StartTheSameFlight(keyframe, m_display.Keyframe())) ApplyNow(keyframe);
}

void FootballPrediction::Schedule(const FootballKeyframe& keyframe) {
    // A rewound touch undoes what the server had said about later moments.
    std::erase_if(m_queue, [&](const FootballKeyframe& waiting) { return waiting.Time > keyframe.Time; });
    if (keyframe.Time <= m_displayTime) {
        ApplyNow(keyframe);
    } else {
        m_queue.push_back(keyframe);
    }
}

void FootballPrediction::FallBackToServer() {
    m_pendingLocal.reset();
    // Needs a received keyframe, so a touch may be predicted only once HasDisplay is true.
    ApplyNow(*m_lastServer);
}

void FootballPrediction::ApplyNow(const FootballKeyframe& keyframe) {
    // The old offset is included, so corrections in quick succession add up without a jump. If the
    // ball is drawn at x = 5.0 and the new path has it at 4.4, the offset becomes 0.6 and it is
    // still drawn at 5.0.
    const Vec3 before = Ball().Position + m_visualOffset;
    m_display.Reset(keyframe);
    // No callback here, so impacts on the stretch caught up with are not reported.
    m_display.AdvanceTo(m_arena, m_displayTime);
    const Vec3 after = Ball().Position;

    const bool isKickoff = keyframe.Kind == FootballTouchKind::Reset;
    m_visualOffset = isKickoff || glm::distance(before, after) > MAX_SMOOTHING ? Vec3{} : before - after;
    if (isKickoff) {
        m_lastTouchLocal = false;
        Returned(before, after);
    } else if (IsPlayerTouch(keyframe.Kind)) {
        m_lastTouchLocal = IsLocal(keyframe);
        if (!m_lastTouchLocal) Touched({keyframe.State, keyframe.Kind});
    }
}

float FootballPrediction::TargetShift(std::optional<Vec3> localFeet) const {
    if (m_lastTouchLocal) return 0;
    if (!localFeet) return m_remoteDelay;
    // Halfway between the two distances, at 6, half the remote delay applies.
    return m_remoteDelay * InverseLerp(NEAR_DISTANCE, FAR_DISTANCE, glm::distance(*localFeet, DrawnPosition()));
}

} // namespace pimlet
