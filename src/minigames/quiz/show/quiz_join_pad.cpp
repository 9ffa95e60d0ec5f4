/*
 * Draws the join pad by easing its present look towards a target and writing the result to the
 * pad's own material. The target follows from the manager's state and from whether the local
 * player is listed. The flash on joining and the countdown bar are worked out beside it, as they
 * must not lag behind. All of this rests while the pad is not visible.
 */
#include "minigames/quiz/show/quiz_join_pad.h"

#include "engine/render/renderer.h"
#include "minigames/quiz/quiz_mini_game_manager.h"

namespace pimlet {

void QuizJoinPad::Describe(Fields& fields) {
    fields.Required("manager", m_manager).Required("renderer", m_renderer)("activeDistance", m_activeDistance);
    fields("idleColor", m_idleColor)("countdownColor", m_countdownColor);
    fields("joinedColor", m_joinedColor)("closedColor", m_closedColor);
    fields("idleIntensity", m_idleIntensity)("countdownIntensity", m_countdownIntensity);
    fields("closedIntensity", m_closedIntensity);
}

bool QuizJoinPad::IsLocalPlayerJoined() const {
    return m_manager->IsLocalPlayerListed();
}

void QuizJoinPad::OnCreate() {
    m_material = TakeOwnMaterial(m_renderer);
    // The plane lies flat, so its sides are x and z, and a mirrored scale must not give a negative
    // size. It is read once, so later scaling goes unnoticed.
    const Vec3 scale = glm::abs(m_renderer->Object().WorldScale());
    m_size = {scale.x, scale.z};
    m_look = {m_idleColor, m_idleIntensity, 1, 0};
}

void QuizJoinPad::OnUpdate() {
    m_renderer->SetEnabled(m_nearness.Check(Object().Position(), m_activeDistance));
    if (!m_renderer->IsVisible()) return;

    const bool joined = IsLocalPlayerJoined();
    // Compared only while the pad is visible, so joining out of sight flashes when it is next
    // seen.
    if (joined && !m_wasJoined) m_flash = 1;
    m_wasJoined = joined;
    EaseTowards(TargetLook());
    m_flash = std::max(m_flash - 1.8f * Clock::DeltaTime(), 0.0f);

    m_material->SetColor("_Color", m_look.color * 1.2f);
    m_material->SetColor("_Color2", m_countdownColor * 1.2f);
    m_material->SetVector("_Params", {m_look.intensity, CountdownFraction(), m_flash, m_look.timerVisible});
    m_material->SetVector("_Shape", {m_size.x, m_size.y, 1, m_look.chevrons});
}

// The bar starts full at the most time that this client has seen, however late it came.
float QuizJoinPad::CountdownFraction() {
    const float remaining = m_manager->Timer().Remaining();
    // A new state forgets the old maximum. Preparation starts from 1, so a timer still at 0 reads
    // as an empty bar. Someone who arrives with 12 seconds left sees a full bar, and half of it at
    // 6.
    if (m_manager->State() != m_lastState) {
        m_lastState = m_manager->State();
        m_countdownTotal = m_lastState == QuizState::PREPARATION ? 1 : 0;
    }
    m_countdownTotal = std::max(m_countdownTotal, remaining);
    return InverseLerp(0, m_countdownTotal, remaining);
}

QuizJoinPad::Look QuizJoinPad::TargetLook() const {
    if (!m_manager->IsOpen()) return {m_closedColor, m_closedIntensity, 0, 0};
    Look look = m_manager->State() == QuizState::IDLE ? Look{m_idleColor, m_idleIntensity, 1, 0}
                                                      : Look{m_countdownColor, m_countdownIntensity, 1, 1};
    // Joining changes just the colour and the arrows, while the intensity and the bar still follow
    // the state. A closed pad has returned above and looks the same to everyone.
    if (IsLocalPlayerJoined()) {
        look.color = m_joinedColor;
        look.chevrons = 0.35f;
    }
    return look;
}

void QuizJoinPad::EaseTowards(const Look& target) {
    // One step for all parts keeps them together, and the arrows and the bar fade because their
    // visibility is a number, not a switch.
    const float step = EasingStep(6);
    m_look.color = Lerp(m_look.color, target.color, step);
    m_look.intensity = Lerp(m_look.intensity, target.intensity, step);
    m_look.chevrons = Lerp(m_look.chevrons, target.chevrons, step);
    m_look.timerVisible = Lerp(m_look.timerVisible, target.timerVisible, step);
}

} // namespace pimlet
