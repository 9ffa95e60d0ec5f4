/*
 * Describes what is near the held piece to the snapper, as rectangles and wall gaps along two
 * axes, then tries the ranked answers until one leaves the piece free. Axis A is the piece's
 * right; axis B is up for a wall piece and forward for a floor piece. The snapper is shared state
 * that each pull resets and refills before solving, and its candidates are read only after that.
 */
#include "decorator/placement/magnet.h"

#include "decorator/placement/placement_check.h"

namespace pimlet {
namespace {

constexpr float MAGNET_VIEW_SHARE = 16.0f / 1080, MAGNET_VIEW_SHARE_TOUCH = 22.0f / 1080;
constexpr float MAGNET_MIN = 0.03f, MAGNET_MAX = 0.3f, MAGNET_MAX_TOUCH = 0.18f;
constexpr float MIN_VIEW_DEPTH = 0.1f;
constexpr float ALIGN_RANGE = 1;
constexpr float SAME_LEVEL_TOLERANCE = 0.05f;
constexpr float FLAT_PIECE_HEIGHT = 0.2f;
constexpr float PARALLEL_TOLERANCE = 1; // degrees
constexpr float SAME_AXIS_MIN_DOT = 0.999f;
constexpr float IN_FRONT_RANGE = 1.5f;
constexpr float CAST_TOP_TRIM = 0.02f, CAST_MARGIN = 0.05f, MIN_CAST_HALF_EXTENT = 0.005f;
constexpr float WALL_CAST_OFFSET = 0.01f;
constexpr float WALL_CENTER_RANGE = 8;
constexpr int TRIES_PER_AXIS = 2;

bool AreParallel(float yaw, float otherYaw) {
    // Quarter turns count as parallel: yaws of 10 and 100.5 differ by 90.5, which leaves 0.5 and
    // passes.
    return std::abs(std::remainder(yaw - otherYaw, 90.0f)) <= PARALLEL_TOLERANCE;
}

bool IsFlat(const PieceBox& box) {
    return box.size.y < FLAT_PIECE_HEIGHT;
}

Solid Placed(const PieceBox& box, Vec3 position, Quat rotation) {
    // The least half extent keeps a paper-thin box from being swept with no thickness.
    return Solid::Box(position + rotation * box.center, glm::max(box.size / 2.0f, MIN_CAST_HALF_EXTENT), rotation);
}

// The best few, and last the one that leaves the axis alone.
std::vector<SnapCandidate> Shortlist(const std::vector<SnapCandidate>& ranked) {
    // The last entry is left out of the count so that it is not listed twice: five candidates give
    // the first, second and fifth, and a single one gives just itself. The list must not be empty.
    const auto tries = std::min<ptrdiff_t>(std::ssize(ranked) - 1, TRIES_PER_AXIS);
    std::vector<SnapCandidate> shortlist(ranked.begin(), ranked.begin() + tries);
    shortlist.push_back(ranked.back());
    return shortlist;
}

} // namespace

float Magnet::GetMagnetRadius(const RoomSight& sight, Vec3 position) {
    // The lower limit keeps the depth positive for a point beside or behind the eye.
    const float depth = std::max(glm::dot(position - sight.eye, sight.rotation * FORWARD), MIN_VIEW_DEPTH);
    // At a depth of 5 and a field of view of 60 the view is about 5.77 high, which gives a radius
    // of about 0.086 for a mouse and 0.118 for touch. At a depth of 20 both reach their upper
    // limits, 0.3 and 0.18.
    const float viewHeight = 2 * depth * std::tan(Radians(sight.fieldOfView / 2));
    return sight.mouse ? std::clamp(viewHeight * MAGNET_VIEW_SHARE, MAGNET_MIN, MAGNET_MAX)
                       : std::clamp(viewHeight * MAGNET_VIEW_SHARE_TOUCH, MAGNET_MIN, MAGNET_MAX_TOUCH);
}

bool Magnet::IsOnSameWall(const PlacedPiece& piece, const PieceSpot& spot) {
    // Only the distance along the wall's normal counts, so pieces far apart on one wall still
    // match.
    const float depth = glm::dot(piece.item.LocalPosition() - spot.position, FromYaw(spot.yaw) * FORWARD);
    return piece.kind->IsWallPiece() && std::abs(DeltaAngle(piece.item.Yaw, spot.yaw)) <= PARALLEL_TOLERANCE &&
           std::abs(depth) <= SAME_WALL_TOLERANCE;
}

SnapLines Magnet::Pull(const HeldPiece& held, PieceSpot& spot, const RoomSight& sight) {
    if (sight.freePlacement || !held.kind->box) return {};
    const Vec3 axisA = FromYaw(spot.yaw) * RIGHT;
    const Vec3 axisB = held.IsWallPiece() ? UP : FromYaw(spot.yaw) * FORWARD;

    m_snapper.Reset();
    m_snapper.Radius = held.nudging ? 0 : GetMagnetRadius(sight, spot.position);
    m_snapper.AlignRange = ALIGN_RANGE;
    m_snapper.GridStep = 0;
    // Shifts are measured along the axes, so the old lines mean something else once the piece has
    // turned by more than about 2.5 degrees.
    if (glm::dot(axisA, held.snap.axisA) > SAME_AXIS_MIN_DOT) {
        m_snapper.StickyA = held.snap.a;
        m_snapper.StickyB = held.snap.b;
    }
    // The describing call fills the neighbours and the gaps as the argument is evaluated, before
    // the solving starts.
    m_snapper.Solve(held.IsWallPiece() ? DescribeWall(held, spot, axisA) : DescribeFloor(held, spot, axisA, axisB));
    return PickValidSnap(held, spot, axisA, axisB);
}

SnapRect Magnet::DescribeFloor(const HeldPiece& held, const PieceSpot& spot, Vec3 axisA, Vec3 axisB) {
    const PieceBox box = held.Box();
    const auto support = m_room.PieceOf(spot.support.Get());
    for (const auto& [index, item, kind] : m_room.BoxedPieces()) {
        if (kind->IsWallPiece() || !AreParallel(item.Yaw, spot.yaw)) continue;
        const bool isSupport = support && support->index == index;
        const bool isLevel = std::abs(item.LocalPosition().y - spot.position.y) <= SAME_LEVEL_TOLERANCE;
        // The piece underneath counts at any height, but only for lining up, not for lying flush.
        // Others must stand level with the held piece and be flat only if it is flat, so a rug and
        // a chair ignore each other.
        if (!isSupport && (!isLevel || IsFlat(*kind->box) != IsFlat(box))) continue;
        const SnapRect rect = kind->box->GetFloorRect(item.LocalPosition(), item.Yaw, axisA, axisB);
        m_snapper.Neighbors.push_back({.Rect = rect, .Flush = !isSupport, .AlignA = true, .AlignB = true});
    }

    // Trimmed, so that it does not scrape along the floor or the ceiling.
    const float quarter = box.size.y / 4;
    // A quarter of the height limits each cut, so a thin piece keeps something to cast: a height
    // of 1 loses 0.05 and 0.02, while 0.04 loses 0.01 twice.
    const PieceBox cast = box.Trimmed(std::min(quarter, CAST_MARGIN), std::min(quarter, CAST_TOP_TRIM));
    MeasureWallGaps(Placed(cast, spot.position, FromYaw(spot.yaw)), spot, axisA, axisB, m_snapper.Radius + CAST_MARGIN);
    return box.GetFloorRect(spot.position, spot.yaw, axisA, axisB);
}

SnapRect Magnet::DescribeWall(const HeldPiece& held, const PieceSpot& spot, Vec3 axisA) {
    const Quat rotation = held.GetGhostRotation(spot.yaw);
    const Vec3 normal = FromYaw(spot.yaw) * FORWARD;
    const SnapRect own = held.Box().GetWallRect(spot.position, rotation, axisA);

    for (const PlacedPiece& piece : m_room.BoxedPieces()) {
        const FurnitureItem& item = piece.item;
        const PieceBox& box = *piece.kind->box;
        if (IsOnSameWall(piece, spot)) {
            const auto rect =
                box.Scaled(item.LocalScale()).GetWallRect(item.LocalPosition(), item.LocalRotation(), axisA);
            m_snapper.Neighbors.push_back({.Rect = rect, .Flush = true, .AlignA = true, .AlignB = true});
        } else if (!piece.kind->IsWallPiece()) {
            // A poster lines up with the sofa below it.
            const float ahead =
                glm::dot(box.GetFootprintCenter(item.LocalPosition(), item.Yaw) - spot.position, normal);
            if (ahead < -SAME_WALL_TOLERANCE || ahead > IN_FRONT_RANGE) continue;
            SnapRect rect = box.GetFloorRect(item.LocalPosition(), item.Yaw, axisA, normal);
            // The second axis of a floor rectangle is depth, which means nothing on a wall. The
            // held piece's own height range takes its place, and lining up on that axis is off.
            rect.MinB = own.MinB;
            rect.MaxB = own.MaxB;
            m_snapper.Neighbors.push_back({.Rect = rect, .Flush = false, .AlignA = true, .AlignB = false});
        }
    }

    m_snapper.CenterBetweenWallsA = true;
    const PieceBox cast = held.Box().GetFrontOfWallBox(WALL_CAST_OFFSET);
    // The sideways reach is far longer than the pull, because centring needs the walls on both
    // sides.
    MeasureWallGaps(Placed(cast, spot.position, rotation), spot, axisA, UP, WALL_CENTER_RANGE);
    return own;
}

void Magnet::MeasureWallGaps(const Solid& solid, const PieceSpot& spot, Vec3 axisA, Vec3 axisB, float reachA) {
    const float reachB = m_snapper.Radius + CAST_MARGIN;
    // The support is ignored in all four directions, or the surface that the piece rests on could
    // pass for a wall. A side with no wall in reach is infinity.
    m_snapper.WallMinA = m_room.CastToShell(solid, -axisA, reachA, spot.support.Get());
    m_snapper.WallMaxA = m_room.CastToShell(solid, axisA, reachA, spot.support.Get());
    m_snapper.WallMinB = m_room.CastToShell(solid, -axisB, reachB, spot.support.Get());
    m_snapper.WallMaxB = m_room.CastToShell(solid, axisB, reachB, spot.support.Get());
}

SnapLines Magnet::PickValidSnap(const HeldPiece& held, PieceSpot& spot, Vec3 axisA, Vec3 axisB) const {
    const auto onA = Shortlist(m_snapper.CandidatesA), onB = Shortlist(m_snapper.CandidatesB);
    const Vec3 start = spot.position;
    const auto moveTo = [&](size_t i, size_t j) {
        // Each try starts from the original position, so shifts do not add up.
        spot.position = start + axisA * onA[i].Shift + axisB * onB[j].Shift;
        return SnapLines{onA[i], onB[j], axisA};
    };

    // Goes through the pairs by the sum of their ranks: (0,0), (0,1), (1,0), (0,2), (1,1) and so
    // on. With three on each axis, the ninth and last pair leaves both axes alone.
    for (size_t rankSum = 0; rankSum < onA.size() + onB.size() - 1; ++rankSum) {
        for (size_t i = 0; i <= rankSum && i < onA.size(); ++i) {
            if (rankSum - i >= onB.size()) continue;
            SnapLines lines = moveTo(i, rankSum - i);
            if (!FindBlockage(m_room, held, spot)) return lines;
        }
    }
    // If every pair is blocked, the spot goes back to the best-ranked one, blocked as it is.
    return moveTo(0, 0);
}

} // namespace pimlet
