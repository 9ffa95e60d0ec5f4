/*
 * Asks a series of questions about the held piece at a spot and stops at the first that finds
 * something in the way. FindBlockage settles doorways and the position itself before it builds an
 * OverlapTest, which needs a piece with a box. That test fixes the rotation and the supporting
 * piece once and then queries the room's colliders with shrunken solids. Its furniture checks
 * share HitsPiece, which leaves out the support and lets a filter decide which other colliders
 * count.
 */
#include "decorator/placement/placement_check.h"

namespace pimlet {
namespace {

// The boxes are tested smaller than they are, so that pieces may touch and tuck in a little.
constexpr float FLOOR_BOX_SCALE = 0.75f, FLOOR_BOX_LIFT = 0.05f;
constexpr float WALL_BOX_SCALE = 0.6f;
constexpr float SHELL_SHRINK = 0.05f, BODY_SHRINK = 0.01f;
constexpr float MIN_HALF_EXTENT = 0.01f, MIN_BODY_HALF_EXTENT = 0.005f;

// It keeps references to the room, the kind and the spot, so it must not outlive them.
class OverlapTest {
public:
    OverlapTest(const EditedRoom& room, const HeldPiece& held, const PieceSpot& spot)
        : m_room(room),
          m_kind(*held.kind),
          m_box(held.Box()),
          m_spot(spot),
          m_rotation(held.GetGhostRotation(spot.yaw)),
          m_supportPiece(room.PieceOf(spot.support.Get())) {}

    // A wall piece is tested against other wall pieces alone, not against the shell. For the rest
    // furniture comes before the shell, so a piece that hits both reports the other piece.
    Blockage Run() const {
        if (m_kind.IsWallPiece()) return HitsWallFurniture();
        if (const Blockage blockage = HitsFloorFurniture()) return blockage;
        if (const Blockage blockage = HitsBodies()) return blockage;
        return HitsShell();
    }

private:
    using Counts = std::function<bool(const PieceKind& other, bool isFootprint)>;

    // A flat poster may hang behind a shelf.
    Blockage HitsWallFurniture() const {
        // BoxAt takes half extents, hence the division by 2: a poster 1 wide is tested 0.3 to
        // either side of its centre.
        return HitsPiece(BoxAt(m_box.center, m_box.size * (WALL_BOX_SCALE / 2)), [&](auto& other, bool isFootprint) {
            return isFootprint && other.IsWallPiece() && other.IsFlatWallPiece() == m_kind.IsFlatWallPiece();
        });
    }

    Blockage HitsFloorFurniture() const {
        const PieceBox core = m_box.Trimmed(FLOOR_BOX_LIFT, 0);
        // The width and depth shrink, but the height does not: a footprint of 1 by 1 is tested as
        // 0.75 by 0.75.
        const Vec3 half = core.size * Vec3{FLOOR_BOX_SCALE, 1, FLOOR_BOX_SCALE} / 2.0f;
        return HitsPiece(BoxAt(core.center, half), [&](const PieceKind& other, bool isFootprint) {
            // Footprints decide only if one of the two pieces has no bodies. Where both have them,
            // HitsBodies decides, and that is what lets a chair go under a table.
            return isFootprint && !other.IsWallPiece() && (m_kind.bodies.empty() || other.bodies.empty());
        });
    }

    Blockage HitsBodies() const {
        const Counts counts = [](auto& other, bool isFootprint) { return !isFootprint && !other.IsWallPiece(); };
        for (const Solid& body : m_kind.bodies) {
            // A thin board would shrink to nothing: 0.02 thick gives a half extent of 0.01, less
            // 0.01 is 0, so 0.005 is used.
            const Vec3 half = glm::max(body.halfExtents - BODY_SHRINK, MIN_BODY_HALF_EXTENT);
            const Solid solid =
                Solid::Box(m_spot.position + m_rotation * body.position, half, m_rotation * body.rotation);
            if (const Blockage blockage = HitsPiece(solid, counts)) return blockage;
        }
        return {};
    }

    Blockage HitsShell() const {
        // With 0.05 off each side, a piece may touch a wall or reach slightly into it. The
        // collider it rests on is left out, as contact with that is expected.
        const auto hits = m_room.Overlap(BoxAt(m_box.center, m_box.size / 2.0f - SHELL_SHRINK), [&](const Collider& c) {
            return &c != m_spot.support.Get() && m_room.IsShell(c);
        });
        return {hits.empty() ? BlockReason::None : BlockReason::Wall};
    }

    Blockage HitsPiece(const Solid& solid, const Counts& counts) const {
        const auto hits = m_room.Overlap(solid, [&](const Collider& collider) {
            const auto piece = m_room.PieceOf(&collider);
            // Pieces are compared by index, not by collider, because one piece can have several
            // colliders.
            if (!piece || (m_supportPiece && piece->index == m_supportPiece->index)) return false;
            return counts(*piece->kind, EditedRoom::IsFootprint(collider));
        });
        // The filter lets through only colliders that belong to a piece, so the lookup for the
        // first hit can be dereferenced.
        return hits.empty() ? Blockage{} : Blockage{BlockReason::Piece, m_room.PieceOf(hits.front().Get())->index};
    }

    // The lower limit keeps flat pieces testable: 0.06 thick less the shell's shrink is 0.03 -
    // 0.05 = -0.02, which becomes 0.01.
    Solid BoxAt(Vec3 center, Vec3 half) const {
        return Solid::Box(m_spot.position + m_rotation * center, glm::max(half, MIN_HALF_EXTENT), m_rotation);
    }

    const EditedRoom& m_room;
    const PieceKind& m_kind;
    const PieceBox m_box;
    const PieceSpot& m_spot;
    const Quat m_rotation;
    const std::optional<PlacedPiece> m_supportPiece;
};

bool IsInDoorway(const EditedRoom& room, const HeldPiece& held, const PieceSpot& spot) {
    // HeldNeedsDoorways goes first because it also establishes that there is a box for the lanes
    // to test.
    return HeldNeedsDoorways(held) && std::ranges::any_of(room.Doorways(), [&](const DoorwayLane& lane) {
               return lane.IsBlockedBy(held.Box(), spot.position, spot.yaw);
           });
}

} // namespace

Blockage FindBlockage(const EditedRoom& room, const HeldPiece& held, const PieceSpot& spot) {
    if (IsInDoorway(room, held, spot)) return {BlockReason::Doorway};
    if (!room.IsValidSavedPosition(spot.position, held.kind->data->Surface)) return {BlockReason::Outside};
    return held.kind->box ? OverlapTest(room, held, spot).Run() : Blockage{};
}

bool HeldNeedsDoorways(const HeldPiece& held) {
    return !held.IsWallPiece() && held.kind->box && DoorwayLane::Concerns(held.Box());
}

} // namespace pimlet
