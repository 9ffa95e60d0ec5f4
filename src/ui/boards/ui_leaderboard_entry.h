// One player's row, tinted by their rank: on the board in the square, and in the HUD's player list.
#pragma once

#include "core/leaderboard/leaderboard_manager.h"
#include "engine/base/color.h"

namespace pimlet {

class Image;
class Label;

class UILeaderboardEntry : public Component {
public:
    void Describe(Fields& fields) override;

    void SetData(int position, const LeaderboardManager::CompleteLeaderboardData& row);
    // The tag follows the name whole: a name too long for both is shortened.
    void SetDataPlayerList(const std::string& userName, const std::string& tag, int16_t points, bool isLocalPlayer,
                           const std::string& location, bool locationOnSecondLine);

private:
    void SetPoints(int16_t points);
    std::string FitName(const std::string& userName, const std::string& tag) const;
    std::string FitLocation(const std::string& userName, std::string_view separator, const std::string& location) const;

    Ref<Label> m_positionText, m_usernameText, m_pointsText;
    Ref<Image> m_onlineImage, m_outlineImage, m_backgroundImage;

    std::optional<Color> m_defaultNameColor;
};

} // namespace pimlet
