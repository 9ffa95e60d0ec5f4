// The hats that a Pimlet can wear.
#pragma once

#include "core/achievement_id.h"
#include "core/catalogues/lookup.h"
#include "engine/content/object_template.h"

namespace pimlet {

class Fields;

struct HatData {
    int32_t Id = 0;
    std::string Key;
    std::string DisplayName;
    ObjectTemplate Template;
    AchievementId Achievement = AchievementId::NONE; // unlocked by wearing it

    void Describe(Fields& fields);
};

class HatDatabase {
public:
    static constexpr int32_t NONE = -1;
    static constexpr std::string_view RESOURCE = "HatDatabase";

    // Null when the resource is missing.
    static const HatDatabase* Instance();

    void Describe(Fields& fields);
    const HatData* TryGet(int32_t id) const { return FindById(m_hats, id); }
    const HatData* TryGetByKey(std::string_view key) const { return FindByKey(m_hats, key); }

private:
    std::vector<HatData> m_hats;
};

} // namespace pimlet
