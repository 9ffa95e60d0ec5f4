/*
 * Looks up furniture by id or key in a catalogue loaded as a resource, and turns an entry into its
 * name, its bounds or an object in the scene. Lookups return pointers into the catalogue's own
 * list, or null when nothing matches.
 */
#include "housing/catalogues/furniture_database.h"

#include "core/localization/l10n.h"
#include "engine/base/text.h"
#include "engine/content/resources.h"
#include "engine/content/shapes/shape_recipe.h"
#include "engine/content/template_expansion.h"
#include "housing/rooms/house_furniture.h"

namespace pimlet {

void FurnitureData::Describe(Fields& fields) {
    fields.Required("id", Id).Required("key", Key).Required("category", Category);
    fields("prefab", Prefab)("surface", Surface)("isSurface", IsSurface);
}

std::string FurnitureData::DisplayName() const {
    // The key itself is shown when there is no translation.
    return L10n::Get(L10n::UI, "housing.furniture." + Key, Key);
}

Bounds FurnitureData::Footprint() const {
    if (!Prefab) return {};
    // Measured from the authored template, without creating an object. A piece with no template,
    // or with no parts in it, has empty bounds.
    const Node parts = ExpandTemplates(Prefab.Authored())["parts"];
    return parts ? ShapeRecipe::Read(parts)->SolidBounds() : Bounds{};
}

SceneObject& FurnitureData::Spawn(SceneObject* parent) const {
    SceneObject& piece = Prefab.Instantiate(parent);
    // A template that already carries the component keeps it and only has its id set, so there are
    // never two.
    piece.GetOrAdd<HouseFurniture>().CatalogId = Id;
    return piece;
}

const FurnitureDatabase* FurnitureDatabase::Instance() {
    return Resources::Load<FurnitureDatabase>(RESOURCE);
}

const FurnitureData* FurnitureDatabase::Find(int id) {
    const FurnitureDatabase* database = Instance();
    return database ? database->TryGet(id) : nullptr;
}

void FurnitureDatabase::Describe(Fields& fields) {
    fields("furniture", m_furniture);
}

const FurnitureData* FurnitureDatabase::TryGet(int id) const {
    // Searches in list order, so the first of two entries with the same id is the one found.
    const auto found = std::ranges::find(m_furniture, static_cast<int16_t>(id), &FurnitureData::Id);
    return found == m_furniture.end() ? nullptr : &*found;
}

const FurnitureData* FurnitureDatabase::TryGetByKey(std::string_view key) const {
    const auto found =
        std::ranges::find_if(m_furniture, [&](const FurnitureData& data) { return EqualsIgnoreCase(data.Key, key); });
    return found == m_furniture.end() ? nullptr : &*found;
}

} // namespace pimlet
