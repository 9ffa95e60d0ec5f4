/*
 * Fetches the skin catalogue by its resource name on request, and holds the chosen skin id and
 * name without checking the id against the catalogue.
 */
#include "avatar/look/skin_manager.h"

#include "core/catalogues/pimlet_skin_database.h"
#include "engine/content/resources.h"

namespace pimlet {

const PimletSkinDatabase* SkinManager::Database() {
    return Resources::Load<PimletSkinDatabase>(DATABASE_RESOURCE);
}

void SkinManager::SetSkinAndUsername(int32_t skinId, std::string username) {
    m_selectedSkinId = skinId;
    m_selectedUsername = std::move(username);
}

void SkinManager::ClaimInstance() {
    Singleton::ClaimInstance();
    // The claim stands even when this logs an error.
    if (!Database() || Database()->Count() == 0) {
        Log::Error(
            "[SkinManager] Missing or empty skin database (Resources/PimletSkinDatabase): nobody can be spawned");
    }
}

} // namespace pimlet
