/*
 * Swaps the wall and floor materials of a room's shell for the chosen finishes. The constructor
 * collects the renderers that have at least one finishable material, together with their materials
 * as built, and Apply works out each new set from those originals.
 */
#include "housing/rooms/shell_finishes.h"

#include "engine/render/mesh_renderer.h"
#include "housing/catalogues/room_finish_database.h"

namespace pimlet {
namespace {

MaterialPtr Refinished(const MaterialPtr& original, RoomFinishes finishes) {
    const RoomFinishDatabase* database = RoomFinishDatabase::Instance();
    const auto surface = RoomFinishDatabase::TryGetSurface(original);
    const MaterialPtr chosen = database && surface ? database->GetMaterial(*surface, finishes.Of(*surface)) : nullptr;
    // Materials of no known surface, and finishes the database has no material for, keep what the
    // shell was built with.
    return chosen ? chosen : original;
}

} // namespace

ShellFinishes::ShellFinishes(const SceneObject* shell) {
    if (!shell) return;
    const auto isFinishable = [](const MaterialPtr& material) {
        return RoomFinishDatabase::TryGetSurface(material).has_value();
    };
    for (MeshRenderer* renderer : shell->GetAllInChildren<MeshRenderer>(Inactive::Include)) {
        if (std::ranges::any_of(renderer->Materials(), isFinishable))
            m_renderers.push_back({renderer, renderer->Materials()});
    }
}

void ShellFinishes::Apply(RoomFinishes finishes) {
    if (std::exchange(m_applied, finishes) == finishes) return;
    for (const auto& [renderer, originals] : m_renderers) {
        std::vector<MaterialPtr> materials;
        materials.reserve(originals.size());
        // Starting from the originals matters: a finish put on earlier need not be recognised as
        // wall or floor, and it could not be undone.
        for (const MaterialPtr& original : originals) materials.push_back(Refinished(original, finishes));
        if (renderer) renderer->SetMaterials(std::move(materials));
    }
}

MaterialPtr ShellFinishes::GetOriginalMaterial(RoomSurface surface) const {
    for (const FinishedRenderer& finished : m_renderers) {
        for (const MaterialPtr& original : finished.originals) {
            if (RoomFinishDatabase::TryGetSurface(original) == surface) return original;
        }
    }
    return nullptr;
}

} // namespace pimlet
