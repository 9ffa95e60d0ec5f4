/*
 * Measures a catalogue piece on a temporary copy of its prefab the first time it is asked for, and
 * answers from the stored result after that.
 */
#include "decorator/placement/piece_kinds.h"

#include "engine/physics/collider.h"
#include "housing/rooms/house_furniture.h"

namespace pimlet {
namespace {

constexpr float FLAT_WALL_DEPTH = 0.06f;

PieceKind Measure(const FurnitureData& data) {
    PieceKind kind{.data = &data};
    // Without a prefab the kind has its data but no box and no bodies.
    if (!data.Prefab) return kind;

    SceneObject& sample = data.Prefab.InstantiateInactive();
    // At the origin and unturned, the bodies' world solids are also their places relative to the
    // piece.
    sample.SetPose({}, {});
    if (const auto* box = sample.Get<BoxCollider>()) kind.box = {box->Center(), box->Size()};
    if (const SceneObject* body = sample.FindChild(HouseFurniture::BODY_CHILD)) {
        for (const auto* box : body->GetAllInChildren<BoxCollider>(Inactive::Include)) {
            kind.bodies.push_back(box->WorldSolid());
        }
    }
    sample.Destroy();
    return kind;
}

} // namespace

bool PieceKind::IsFlatWallPiece() const {
    return box && box->size.z <= FLAT_WALL_DEPTH;
}

const PieceKind* PieceKinds::Find(int16_t catalogId) const {
    if (const auto known = m_measured.find(catalogId); known != m_measured.end()) return &known->second;
    const FurnitureData* data = FurnitureDatabase::Find(catalogId);
    // An unknown id is not stored, so it is looked up again each time.
    return data ? &m_measured.emplace(catalogId, Measure(*data)).first->second : nullptr;
}

} // namespace pimlet
