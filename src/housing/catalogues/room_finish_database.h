// The wallpapers and floorings that an owner can choose from.
#pragma once

#include "engine/render/material.h"
#include "housing/rooms/room_finishes.h"

#include <map>

namespace pimlet {

class Fields;

struct RoomFinish {
    void Describe(Fields& fields);

    uint8_t Id = 0;
    std::string Key;
    std::string Name;
    MaterialPtr Base;
    Color Tint;
};

class RoomFinishDatabase {
public:
    static constexpr std::string_view RESOURCE = "RoomFinishDatabase";
    // The id that stands for a room's own material.
    static constexpr uint8_t ORIGINAL = 0;
    // Ends the name of every material that a finish may replace.
    static constexpr std::string_view MATERIAL_SUFFIX = "_finish";

    struct Swatch {
        TexturePtr texture; // may be null
        Color color;
    };

    // Null when the catalogue is missing.
    static const RoomFinishDatabase* Instance();
    static bool IsValid(RoomSurface surface, uint8_t id);
    static std::string GetDisplayName(RoomSurface surface, const RoomFinish& finish);
    // The surface that a material covers, by its name. Nothing for one that finishes leave alone.
    static std::optional<RoomSurface> TryGetSurface(const MaterialPtr& material);
    static Color GetBaseColor(const MaterialPtr& material);
    static Swatch GetSwatch(const MaterialPtr& material, Color tint);

    void Describe(Fields& fields);

    const std::vector<RoomFinish>& Get(RoomSurface surface) const {
        return surface == RoomSurface::Wall ? m_walls : m_floors;
    }
    const RoomFinish* TryGet(RoomSurface surface, uint8_t id) const;
    // Null for ORIGINAL and for an unknown id. All rooms share the result.
    MaterialPtr GetMaterial(RoomSurface surface, uint8_t id) const;

private:
    std::vector<RoomFinish> m_walls;
    std::vector<RoomFinish> m_floors;
    mutable std::map<std::pair<RoomSurface, uint8_t>, MaterialPtr> m_materials;
};

} // namespace pimlet
