/*
 * Maps the hat records to their content keys and fetches the whole catalogue as a named resource,
 * so Instance can give null.
 */
#include "core/catalogues/hat_database.h"

#include "engine/content/resources.h"

namespace pimlet {

void HatData::Describe(Fields& fields) {
    fields.Required("id", Id).Required("key", Key)("displayName", DisplayName);
    fields.Required("template", Template)("achievement", Achievement);
}

const HatDatabase* HatDatabase::Instance() {
    return Resources::Load<HatDatabase>(RESOURCE);
}

void HatDatabase::Describe(Fields& fields) {
    fields("hats", m_hats);
}

} // namespace pimlet
