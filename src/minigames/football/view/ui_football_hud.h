// The overlay for a player on the pitch: a hint on arriving, the power bar of a kick, and a banner for a goal.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class CanvasGroup;
class FootballBall;
class Image;
class Label;
struct FootballGoal;

class UIFootballHud : public Component {
public:
    static constexpr double HINT_DURATION = 12;
    static constexpr double HINT_REARM_DELAY = 20; // away from the pitch
    static constexpr float GOAL_BANNER_RANGE = 5;

    // The start-up step: makes the one overlay, which outlives scenes.
    static void Bootstrap();

private:
    void OnCreate() override;
    void OnUpdate() override;

    void BuildHint();
    void BuildPowerBar();
    void BuildGoalBanner();
    void Bind(FootballBall* ball);
    void UpdateHint(bool isOnPitch);
    void UpdatePowerBar(bool isCharging);
    void ShowGoal(const FootballGoal& goal);
    void AnimateGoalBanner();

    static inline Ref<UIFootballHud> s_instance;

    Ref<FootballBall> m_ball;
    double m_lastOnPitchTime = -1000;
    double m_hintShownAt = -1000;

    Ref<CanvasGroup> m_hintGroup;
    Ref<Label> m_hint;
    Ref<CanvasGroup> m_barGroup;
    Ref<Image> m_barFill;
    Ref<Label> m_barLabel;
    Ref<CanvasGroup> m_goalGroup;
    Ref<Label> m_goalTitle;
    Ref<Label> m_goalSubtitle;
    Tween m_goalSequence;
};

} // namespace pimlet
