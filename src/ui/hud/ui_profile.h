// The local player's card: their name in their rank's colour, and a bar that counts up from the points shown last time.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Image;
class Label;
class ProgressBar;

class UIProfile : public Component {
public:
    static constexpr std::string_view LAST_SHOWN_POINTS_PREF = "UIProfile.LastShownPoints.";

    void Describe(Fields& fields) override;

    void UpdateData(std::string username, int16_t achievementPoints);
    void UpdateAchievementPoints(int16_t achievementPoints);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    Ref<Image> m_iconOutlineImage;
    Ref<Label> m_usernameText, m_rankText;
    Ref<ProgressBar> m_progressBar;

    std::string m_lastShownPointsKey;
    int16_t m_points = 0;
};

} // namespace pimlet
