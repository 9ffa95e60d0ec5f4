/*
 * Loads the skin catalogue and resolves ids to skins. The returned pointers point into the
 * catalogue's own vector.
 */
#include "core/catalogues/pimlet_skin_database.h"

#include "engine/base/random.h"
#include "engine/content/fields.h"

namespace pimlet {

void PimletSkinData::Describe(Fields& fields) {
    fields.Required("id", Id)("displayName", m_displayName)("localizedName", m_localizedName);
    fields.Required("template", Template)("material", Material)("mesh", Mesh)("accessory", Accessory);
    fields("requiredRank", RequiredRank);
}

void PimletSkinDatabase::Describe(Fields& fields) {
    fields("skins", m_skins);
}

const PimletSkinData* PimletSkinDatabase::GetSkinOrDefault(int32_t id) const {
    if (const PimletSkinData* skin = TryGetSkin(id)) return skin;
    Log::Warning("[PimletSkinDatabase] Unknown skin id {}, using the default skin", id);
    // Still null when the catalogue is empty, so callers must check even this fallback.
    return Default();
}

const PimletSkinData* PimletSkinDatabase::GetRandomSkin() const {
    return m_skins.empty() ? nullptr : &Random::Shared().Pick(m_skins);
}

int PimletSkinDatabase::IndexOf(int32_t id) const {
    const PimletSkinData* skin = TryGetSkin(id);
    // The found skin lies inside m_skins, so subtracting the start of the array gives its
    // position: the third skin gives 2.
    return skin ? static_cast<int>(skin - m_skins.data()) : -1;
}

} // namespace pimlet
