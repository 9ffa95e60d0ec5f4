// What each achievement is called, how it looks and what it is worth.
#pragma once

#include "core/achievement_id.h"
#include "core/catalogues/lookup.h"
#include "core/localization/l10n.h"
#include "core/rank.h"

namespace pimlet {

class Fields;

struct AchievementData {
    AchievementId Id = AchievementId::NONE;
    std::string Icon; // the name of a symbol
    std::string Title;
    std::string Description;
    LocalizedString LocalizedTitle;
    LocalizedString LocalizedDescription;
    bool Hidden = false; // listed apart, and not needed for the double jump
    pimlet::Rank Rank = pimlet::Rank::BRONZE;

    void Describe(Fields& fields);
    std::string DisplayTitle() const { return L10n::Get(LocalizedTitle, Title); }
    std::string DisplayDescription() const { return L10n::Get(LocalizedDescription, Description); }
};

struct AchievementDataList {
    std::vector<AchievementData> Achievements;

    void Describe(Fields& fields);
    const AchievementData* Find(AchievementId id) const { return FindById(Achievements, id); }
};

} // namespace pimlet
