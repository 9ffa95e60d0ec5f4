// The room that is being decorated, as placement asks about it. Everything here is in the interior's own space.
#pragma once

#include <functional>
#include <set>

#include "decorator/placement/piece_kinds.h"
#include "decorator/rules/doorway_lane.h"
#include "decorator/rules/layout_draft.h"
#include "engine/physics/physics.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {

struct PlacedPiece {
    int index = -1;
    FurnitureItem item;
    const PieceKind* kind = nullptr;
};

class EditedRoom {
public:
    static constexpr float RAY_LENGTH = 30;

    using Accept = std::function<bool(const Collider&)>;
    using IsHidden = std::function<bool(const SceneObject&)>;

    // The interior must show the draft's items. What the view hides cannot be pointed at.
    EditedRoom(HouseInterior& interior, const LayoutDraft& draft, IsHidden isHidden);

    HouseInterior& Interior() const { return *m_interior; }
    const Bounds& Box() const { return m_box; }
    float FloorY() const { return m_floorY; }
    const std::vector<DoorwayLane>& Doorways() const { return m_doorways; }
    // A point with open floor round it, from which to look for walls.
    Vec3 OpenSpot() const;
    bool IsValidSavedPosition(Vec3 position, FurnitureSurface surface) const;

    const PieceKind* Kind(int16_t catalogId) const { return m_kinds.Find(catalogId); }
    std::optional<PlacedPiece> Piece(int index) const;
    std::optional<PlacedPiece> PieceOf(const Collider* collider) const;
    // Those that have a box.
    std::vector<PlacedPiece> BoxedPieces() const;
    // The box round a whole piece, as opposed to one of its bodies.
    static bool IsFootprint(const Collider& collider);

    bool IsRoomCollider(const Collider& collider) const;
    // Of the room, but of no piece.
    bool IsShell(const Collider& collider) const;
    bool IsCulled(const Collider& collider) const;

    // What a pointer's ray points at.
    std::optional<PhysicsHit> RaycastRoom(Ray ray) const;
    // These find only the room's own colliders.
    std::optional<PhysicsHit> Raycast(const Ray& ray, float length, const Accept& accept) const;
    std::vector<Ref<Collider>> Overlap(const Solid& solid, const Accept& accept) const;
    std::vector<Penetration> PenetrationsIntoShell(const Solid& solid, const Collider* ignored) const;
    // How far the solid can move before it meets the shell squarely; infinity when it does not.
    float CastToShell(const Solid& solid, Vec3 direction, float range, const Collider* ignored) const;
    // The height of the first upward face of the shell below a point.
    std::optional<float> FindFloor(Vec3 from, float depth) const;

    static bool FacesUp(Vec3 normal);
    static bool IsUpright(Vec3 normal);

private:
    void CacheZoneColliders();
    void BuildDoorways();
    SceneObject& Frame() const;
    float Scale() const;
    Solid ToWorld(const Solid& solid) const;
    QueryFilter Filter(const Accept& accept) const;

    Ref<HouseInterior> m_interior;
    const LayoutDraft& m_draft;
    IsHidden m_isHidden;
    PieceKinds m_kinds;
    Bounds m_box;
    float m_floorY = 0;
    std::set<const Collider*> m_zoneColliders; // only ever compared
    std::vector<DoorwayLane> m_doorways;
};

} // namespace pimlet
