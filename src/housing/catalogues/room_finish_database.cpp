/*
 * Finds the wall and floor finishes of the catalogue and turns a chosen id into a material. A
 * finish with a white tint gives its base material as it is, and any other gives a tinted copy,
 * made at the first request and kept in m_materials for later ones. Other helpers need no
 * catalogue: they read a surface from a material's name, or a swatch from its colour and map.
 */
#include "housing/catalogues/room_finish_database.h"

#include "core/localization/l10n.h"
#include "engine/content/resources.h"

namespace pimlet {
namespace {

constexpr std::string_view BASE_COLOR = "_BaseColor";
constexpr std::string_view BASE_MAP = "_BaseMap";

MaterialPtr MakeTinted(const RoomFinish& finish) {
    constexpr std::string_view SUFFIX = RoomFinishDatabase::MATERIAL_SUFFIX;
    std::string_view stem = finish.Base->name;
    // The suffix comes off here and goes back on at the end, so that TryGetSurface still knows the
    // copy: "Parquet_01_finish" with the key "oak" becomes "Parquet_01_oak_finish".
    if (stem.ends_with(SUFFIX)) stem.remove_suffix(SUFFIX.size());

    MaterialPtr material = finish.Base->Copy(fmt::format("{}_{}{}", stem, finish.Key, SUFFIX));
    material->SetColor(BASE_COLOR, RoomFinishDatabase::GetBaseColor(finish.Base) * finish.Tint);
    return material;
}

} // namespace

void RoomFinish::Describe(Fields& fields) {
    fields.Required("id", Id).Required("key", Key)("name", Name)("base", Base)("tint", Tint);
}

const RoomFinishDatabase* RoomFinishDatabase::Instance() {
    return Resources::Load<RoomFinishDatabase>(RESOURCE);
}

bool RoomFinishDatabase::IsValid(RoomSurface surface, uint8_t id) {
    // ORIGINAL passes even without a catalogue. Any other id has to be in the list of this very
    // surface.
    return id == ORIGINAL || (Instance() && Instance()->TryGet(surface, id));
}

std::string RoomFinishDatabase::GetDisplayName(RoomSurface surface, const RoomFinish& finish) {
    const std::string prefix = surface == RoomSurface::Wall ? "housing.finish.wall." : "housing.finish.floor.";
    return L10n::Get(L10n::UI, prefix + finish.Key, finish.Name);
}

std::optional<RoomSurface> RoomFinishDatabase::TryGetSurface(const MaterialPtr& material) {
    if (!material || !material->name.ends_with(MATERIAL_SUFFIX)) return std::nullopt;
    const std::string& name = material->name;
    if (name.starts_with("Wallpaper_0") || name.starts_with("Concrete_02")) return RoomSurface::Wall;
    if (name.starts_with("Parquet_0") || name.starts_with("YashikiFloor_")) return RoomSurface::Floor;
    return std::nullopt;
}

Color RoomFinishDatabase::GetBaseColor(const MaterialPtr& material) {
    return material ? material->GetColor(BASE_COLOR) : Color::White();
}

RoomFinishDatabase::Swatch RoomFinishDatabase::GetSwatch(const MaterialPtr& material, Color tint) {
    // The alpha is set after the multiplication, so neither the base nor the tint can make a
    // swatch see-through.
    return {material ? material->GetTexture(BASE_MAP) : nullptr, (GetBaseColor(material) * tint).WithAlpha(1)};
}

void RoomFinishDatabase::Describe(Fields& fields) {
    fields("walls", m_walls)("floors", m_floors);
}

const RoomFinish* RoomFinishDatabase::TryGet(RoomSurface surface, uint8_t id) const {
    const auto found = std::ranges::find(Get(surface), id, &RoomFinish::Id);
    return found == Get(surface).end() ? nullptr : &*found;
}

MaterialPtr RoomFinishDatabase::GetMaterial(RoomSurface surface, uint8_t id) const {
    const RoomFinish* finish = id == ORIGINAL ? nullptr : TryGet(surface, id);
    if (!finish || !finish->Base) return nullptr;
    // White would change nothing, so no copy is made.
    if (finish->Tint == Color::White()) return finish->Base;

    // Walls and floors number their finishes separately, hence the pair as key. The reference is
    // to the map's own slot, so filling it keeps the copy.
    MaterialPtr& material = m_materials[{surface, id}];
    if (!material) material = MakeTinted(*finish);
    return material;
}

} // namespace pimlet
