// Every piece of furniture that a room can hold, by the id that layouts carry.
#pragma once

#include "engine/base/bounds.h"
#include "engine/content/object_template.h"
#include "engine/render/texture.h"

namespace pimlet {

class Fields;

enum class FurnitureCategory : uint8_t {
    Seating,
    Tables,
    Storage,
    Bedroom,
    Kitchen,
    Bathroom,
    Lighting,
    Decoration,
    Plants,
    Swords,
    Posters,
};

enum class FurnitureSurface : uint8_t { Floor, Wall };

// Every piece faces +z. A floor piece stands on its origin; a wall piece has its origin in the middle of its back.
struct FurnitureData {
    static constexpr int16_t AUTHORING_ONLY_FIRST_ID = 300;

    void Describe(Fields& fields);

    // In the player's language.
    std::string DisplayName() const;
    // Such a piece may be in a default layout, but players are not offered it.
    bool IsAuthoringOnly() const { return Id >= AUTHORING_ONLY_FIRST_ID; }
    bool IsResizable() const { return Category == FurnitureCategory::Posters && Surface == FurnitureSurface::Wall; }

    // The box round its solid parts, which is also the box collider on its root.
    Bounds Footprint() const;
    Vec3 Size() const { return Footprint().Size(); }

    // A copy of the template, with a HouseFurniture that knows its id. Only for a piece that has a template.
    SceneObject& Spawn(SceneObject* parent) const;

    int16_t Id = 0;
    std::string Key;
    FurnitureCategory Category = FurnitureCategory::Seating;
    ObjectTemplate Prefab;
    FurnitureSurface Surface = FurnitureSurface::Floor;
    // Other floor pieces may stand on top of it.
    bool IsSurface = false;
};

class FurnitureDatabase {
public:
    static constexpr std::string_view RESOURCE = "FurnitureDatabase";

    // Null when the catalogue is missing.
    static const FurnitureDatabase* Instance();
    // TryGet, for callers to whom a missing catalogue is just a missing piece.
    static const FurnitureData* Find(int id);

    void Describe(Fields& fields);

    const std::vector<FurnitureData>& Furniture() const { return m_furniture; }
    const FurnitureData* TryGet(int id) const;
    // Ignores case.
    const FurnitureData* TryGetByKey(std::string_view key) const;

private:
    std::vector<FurnitureData> m_furniture;
};

} // namespace pimlet
