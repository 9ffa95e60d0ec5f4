// The hovering scoreboard. Each of its faces has a blue, a red and a centre text, which show the score or flash a goal.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "minigames/football/view/football_goal.h"

namespace pimlet {

class Label;

class FootballScoreboard : public Component {
public:
    void Describe(Fields& fields) override;

    // While a goal is being shown, the score waits.
    void SetScore(int blue, int red);
    void ShowGoal(const FootballGoal& goal);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void ShowScore();
    void HideFacesSeenFromBehind();

    std::vector<Ref<Label>> m_blueTexts;
    std::vector<Ref<Label>> m_redTexts;
    std::vector<Ref<Label>> m_centerTexts;
    float m_goalDuration = 3;
    float m_hoverAmplitude = 0.12f;
    float m_hoverFrequency = 0.25f;

    int m_blue = 0;
    int m_red = 0;
    std::optional<double> m_goalUntil;
    Color m_flashColor;
    Vec3 m_basePosition;
};

} // namespace pimlet
