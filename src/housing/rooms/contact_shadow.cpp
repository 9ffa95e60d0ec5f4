/*
 * Makes a flat mesh slightly wider than a piece's footprint and hangs it under the piece as a
 * child, so that it moves, turns and scales along. The mesh is built when a catalogue id is first
 * asked for, then kept for the whole process and shared by later pieces with that id.
 */
#include "housing/rooms/contact_shadow.h"

#include <map>

#include "engine/base/process_wide.h"
#include "engine/render/mesh_renderer.h"
#include "housing/catalogues/furniture_database.h"

namespace pimlet {
namespace {

constexpr float CONTACT_SHADOW_SOFTNESS = 0.2f;
constexpr float CONTACT_SHADOW_SHRINK = 0.05f;
constexpr float CONTACT_SHADOW_MIN_HEIGHT = 0.1f;
constexpr float CONTACT_SHADOW_LIFT = 0.005f;

// By catalogue id; null for a piece that has none.
ProcessWide<std::map<int16_t, MeshPtr>> s_contactShadowMeshes;

// For a center of 0 and a half of 1 the lines are -1.2, -0.95, 0.95 and 1.2: the dark core ends
// just inside the footprint, and the fade ends outside it.
std::array<float, 4> GridLines(float center, float half) {
    const float core = half * (1 - CONTACT_SHADOW_SHRINK);
    const float rim = half + CONTACT_SHADOW_SOFTNESS;
    return {center - rim, center - core, center + core, center + rim};
}

// Three by three cells: a dark one in the middle, in a ring that fades out.
MeshPtr BuildMesh(const Bounds& footprint) {
    if (footprint.Size().y < CONTACT_SHADOW_MIN_HEIGHT) return nullptr;
    const auto xs = GridLines(footprint.Center().x, footprint.Extents().x);
    const auto zs = GridLines(footprint.Center().z, footprint.Extents().z);

    MeshData data;
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) {
            const uint32_t corner = data.AddVertex({xs[column], 0, zs[row]}, UP);
            // True for rows and columns 1 and 2 only. Those four vertices are black and the outer
            // twelve clear, and blending between them makes the fade.
            const bool isInner = row % 3 != 0 && column % 3 != 0;
            data.colors.back() = isInner ? Color::Black() : Color::Clear();
            // The last row and column start no cell. With four vertices to a row, corner + 4 is
            // the one in the next row, so the first cell uses 0, 4, 1 and 1, 4, 5.
            if (row < 3 && column < 3)
                data.indices.insert(data.indices.end(),
                                    {corner, corner + 4, corner + 1, corner + 1, corner + 4, corner + 5});
        }
    }
    return std::make_shared<Mesh>(std::move(data), std::string(CONTACT_SHADOW_MATERIAL));
}

} // namespace

void AddContactShadow(SceneObject& piece, const FurnitureData& data) {
    const auto [entry, isNew] = s_contactShadowMeshes->try_emplace(data.Id);
    // A null result is stored as well, so a flat piece is measured only once.
    if (isNew) entry->second = BuildMesh(data.Footprint());
    const MaterialPtr material = Material::Named(CONTACT_SHADOW_MATERIAL);
    if (!entry->second || !material) return;

    SceneObject& shadow = piece.CreateChild("ContactShadow");
    // Raised slightly, since a patch level with the floor would flicker against it.
    shadow.SetLocalPosition(UP * CONTACT_SHADOW_LIFT);
    MeshRenderer& renderer = shadow.Add<MeshRenderer>();
    renderer.SetMesh(entry->second);
    renderer.SetMaterial(material);
    renderer.SetShadows(ShadowMode::Off);
}

} // namespace pimlet
