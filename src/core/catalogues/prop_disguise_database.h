// The props that a Pimlet can disguise itself as.
#pragma once

#include "core/catalogues/lookup.h"
#include "engine/content/object_template.h"

namespace pimlet {

class Fields;

struct PropDisguiseData {
    int32_t Id = 0;
    std::string Key;
    std::string DisplayName;
    ObjectTemplate Template;

    // The movement capsule and the camera's eye while disguised.
    float Radius = 0.3f;
    float Height = 1;
    float EyeHeight = 1;

    void Describe(Fields& fields);
};

class PropDisguiseDatabase {
public:
    static constexpr int32_t NONE = -1;
    static constexpr std::string_view RESOURCE = "PropDisguiseDatabase";

    // Null when the resource is missing.
    static const PropDisguiseDatabase* Instance();

    void Describe(Fields& fields);
    const std::vector<PropDisguiseData>& Props() const { return m_props; }
    const PropDisguiseData* TryGet(int32_t id) const { return FindById(m_props, id); }
    const PropDisguiseData* TryGetByKey(std::string_view key) const { return FindByKey(m_props, key); }

    // Any prop but that one, unless it is the only one. Null for an empty catalogue.
    const PropDisguiseData* GetRandom(int32_t exceptId) const;

private:
    std::vector<PropDisguiseData> m_props;
};

} // namespace pimlet
