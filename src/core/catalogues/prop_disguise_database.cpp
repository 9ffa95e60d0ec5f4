/*
 * Loads the disguise catalogue as a named resource and picks random props from it.
 */
#include "core/catalogues/prop_disguise_database.h"

#include "engine/base/random.h"
#include "engine/content/resources.h"

namespace pimlet {

void PropDisguiseData::Describe(Fields& fields) {
    fields.Required("id", Id).Required("key", Key)("displayName", DisplayName).Required("template", Template);
    fields("radius", Radius)("height", Height)("eyeHeight", EyeHeight);
}

const PropDisguiseDatabase* PropDisguiseDatabase::Instance() {
    return Resources::Load<PropDisguiseDatabase>(RESOURCE);
}

void PropDisguiseDatabase::Describe(Fields& fields) {
    fields("props", m_props);
}

const PropDisguiseData* PropDisguiseDatabase::GetRandom(int32_t exceptId) const {
    const int count = static_cast<int>(m_props.size());
    if (count == 0) return nullptr;
    int index = Random::Shared().Range(0, count);
    // Steps 1 to count - 1 places on, wrapping round, so it cannot land on the same index. With 5
    // props and index 3 excluded, the steps 1 to 4 give 4, 0, 1 and 2.
    if (m_props[index].Id == exceptId) index = (index + Random::Shared().Range(0, count - 1) + 1) % count;
    return &m_props[index];
}

} // namespace pimlet
