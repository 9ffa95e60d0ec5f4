/*
 * Fills one row in either of two ways: SetData for a numbered board row with an online mark, and
 * SetDataPlayerList for a name with a tag and an optional location. Both end in SetPoints, which
 * takes the tints from the rank for those points. Only the second fits its text to the label's
 * width, first the name with its tag and then the location, by measuring ever shorter candidates.
 */
#include "ui/boards/ui_leaderboard_entry.h"

#include "core/progress_manager.h"
#include "engine/base/text.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/bidi.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr Color LOCAL_PLAYER_COLOR{1, 0.9f, 0.45f, 1};
constexpr std::string_view LOCATION_COLOR = "#C9C3D6";

std::string LocationTag(std::string_view place) {
    return fmt::format("<size=70%><color={}>{}</color></size>", LOCATION_COLOR, place);
}

} // namespace

void UILeaderboardEntry::Describe(Fields& fields) {
    // The position text and the online image, the two not marked Required, are used by SetData but
    // not by SetDataPlayerList.
    fields("positionText", m_positionText)
        .Required("usernameText", m_usernameText)
        .Required("pointsText", m_pointsText);
    fields("onlineImage", m_onlineImage)
        .Required("outlineImage", m_outlineImage)
        .Required("backgroundImage", m_backgroundImage);
}

void UILeaderboardEntry::SetData(int position, const LeaderboardManager::CompleteLeaderboardData& row) {
    m_positionText->SetText(fmt::format("#{}", position));
    // Every name starts at the column's left edge, and runs its own way from there.
    m_usernameText->SetText(IsolateDirection(row.Data.Name));
    m_onlineImage->SetEnabled(row.Connected);
    SetPoints(row.Data.AchievementPoints);
}

void UILeaderboardEntry::SetDataPlayerList(const std::string& fullName, const std::string& tag, int16_t points,
                                           bool isLocalPlayer, const std::string& location, bool locationOnSecondLine) {
    // The label's own colour is saved before the first tint. Read later, it could be the local
    // player's colour, and a reused row would keep it for somebody else.
    if (!m_defaultNameColor) m_defaultNameColor = m_usernameText->color;
    m_usernameText->color = isLocalPlayer ? LOCAL_PLAYER_COLOR : *m_defaultNameColor;
    // The weight is set before the fitting, which measures with this same label.
    m_usernameText->style.bold = isLocalPlayer;
    const std::string userName = FitName(fullName, tag);
    m_usernameText->SetText(location.empty() ? userName
                                             : FitLocation(userName, locationOnSecondLine ? "\n" : "  ", location));
    SetPoints(points);
}

void UILeaderboardEntry::SetPoints(int16_t points) {
    const ProgressManager::RankData& rank = ProgressManager::Instance()->GetRankData(points);
    m_pointsText->SetText(std::to_string(points));
    m_outlineImage->color = rank.Color;
    m_backgroundImage->color = rank.DarkerColor;
}

// The name is isolated, so that the id after it stays after it and it starts at the column's left edge, whichever way
// it runs.
std::string UILeaderboardEntry::FitName(const std::string& userName, const std::string& tag) const {
    const float maxWidth = m_usernameText->GetWidget().Size().x;
    const auto fits = [&](const std::string& name) { return m_usernameText->Measure(name).x <= maxWidth; };
    // The name stays whole if it has no tag, if the label has no width yet, or if both fit.
    if (std::string whole = IsolateDirection(userName) + tag; tag.empty() || maxWidth <= 0 || fits(whole)) {
        return whole;
    }
    // Only the name gives way, one UTF-16 unit at a time. A name of 10 units is tried at 9 down to
    // 2; the last resort of 1 is returned without measuring.
    for (int length = Utf16Length(userName) - 1; length > 1; --length) {
        std::string shortened = IsolateDirection(ShortenUtf16(userName, length)) + tag;
        if (fits(shortened)) return shortened;
    }
    return IsolateDirection(ShortenUtf16(userName, 1)) + tag;
}

std::string UILeaderboardEntry::FitLocation(const std::string& userName, std::string_view separator,
                                            const std::string& location) const {
    const std::string before = userName + std::string(separator);
    const float maxWidth = m_usernameText->GetWidget().Size().x;
    const auto fits = [&](std::string_view place) {
        // On a second line the location has the full width to itself, so the name is left out of
        // the measurement. On the same line both count. The tag is included because it shrinks the
        // text to 70%.
        return m_usernameText->Measure((separator == "\n" ? "" : before) + LocationTag(place)).x <= maxWidth;
    };
    if (maxWidth <= 0 || fits(location)) return before + LocationTag(location);
    for (int length = Utf16Length(location) - 1; length >= 1; --length) {
        // Trimming keeps a space from standing before the dots: "New York" cut to 4 units becomes
        // "New...".
        const std::string shortened = Trim(TruncateUtf16(location, length)) + "...";
        if (fits(shortened)) return before + LocationTag(shortened);
    }
    // Not even one unit fitted, so the dots stand alone, unmeasured.
    return before + LocationTag("...");
}

} // namespace pimlet
