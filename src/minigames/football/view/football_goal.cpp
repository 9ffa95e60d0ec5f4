/*
 * Supplies the localized wording for the sides and for a goal; a winning goal's title has the
 * scoring side's name put into it, while any other goal gets a fixed text.
 */
#include "minigames/football/view/football_goal.h"

#include "core/localization/l10n.h"
#include "engine/canvas/text/rich_text.h"

namespace pimlet {

std::string FootballSides::BlueName() {
    return L10n::Get(L10n::UI, "football.blue", BLUE_NAME);
}

std::string FootballSides::RedName() {
    return L10n::Get(L10n::UI, "football.red", RED_NAME);
}

std::string FootballGoal::Title() const {
    return win ? L10n::Format(L10n::UI, "football.wins", GetScoringName()) : L10n::Get(L10n::UI, "football.goal");
}

std::string FootballGoal::ScorerText() const {
    return RichText::Literal(scorerName);
}

} // namespace pimlet
