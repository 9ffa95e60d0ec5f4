/*
 * Binds the achievement records and their list to the keys of the content data, with the plain
 * texts kept beside the localized ones.
 */
#include "core/catalogues/achievement_data.h"

#include "engine/content/fields.h"

namespace pimlet {

void AchievementData::Describe(Fields& fields) {
    fields.Required("id", Id)("icon", Icon)("rank", Rank)("hidden", Hidden);
    fields("title", Title)("description", Description);
    fields("localizedTitle", LocalizedTitle)("localizedDescription", LocalizedDescription);
}

void AchievementDataList::Describe(Fields& fields) {
    fields("achievements", Achievements);
}

} // namespace pimlet
