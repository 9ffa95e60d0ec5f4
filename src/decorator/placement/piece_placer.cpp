/*
 * Turns the pointer's ray into a ghost in two stages. The first picks what the piece goes against:
 * a wall for a wall piece, and otherwise the surface under the pointer, then the surface it last
 * stood on, then the floor. Both paths end in Settle, which pushes the clamped spot out of the
 * shell and hands it to the magnet. UpdateGhost writes the outcome into the held piece and judges
 * it. The piece's grip remembers the last support and wall between calls, so the same ray can lead
 * to different spots depending on what came before.
 */
#include "decorator/placement/piece_placer.h"

#include "decorator/placement/placement_check.h"

namespace pimlet {
namespace {

constexpr float FLOOR_STEP_MAX = 0.3f, FLOOR_PROBE_DEPTH = 1;
constexpr float SURFACE_PROBE_HEIGHT = 0.3f, SURFACE_PROBE_DEPTH = 0.3f;
constexpr float FLOOR_LEVEL_TOLERANCE = 0.1f;
constexpr float SMALL_PIECE_HEIGHT = 0.35f, SURFACE_PIECE_MAX_HEIGHT = 0.85f;
constexpr float FIT_MARGIN = 0.05f, FIT_ROUNDING = 0.0001f;
constexpr float DRAG_PLANE_BELOW_CAMERA = 0.05f;
constexpr float MIN_RAY_DROP = 0.02f;
constexpr float MIN_LEVEL_GAZE = 0.1f;
constexpr float WALL_MAX_SETBACK = 0.6f; // behind the room's box
constexpr float SHELL_PUSH_LIFT = 0.05f, SHELL_PUSH_SKIN = 0.002f;
constexpr float SHELL_PUSH_MIN_SLIDE = 0.5f, SHELL_PUSH_MIN = 0.0001f, SHELL_PUSH_MAX = 0.6f;
constexpr int SHELL_PUSH_ITERATIONS = 4;
constexpr float MIN_PROBE_SIZE = 0.01f;
constexpr float CLEAR_TOLERANCE = 0.02f; // saved positions are rounded to centimetres

Vec3 FootprintCenter(const HeldPiece& held, const PieceSpot& spot) {
    return held.kind->box ? held.Box().GetFootprintCenter(spot.position, spot.yaw) : spot.position;
}

// `support` is empty for a raised part of the room.
bool CanGoOn(const HeldPiece& held, const std::optional<PlacedPiece>& support) {
    using enum FurnitureCategory;
    if (!held.kind->box) return false;
    const PieceBox box = held.Box();
    const FurnitureCategory category = held.kind->data->Category;
    if (box.size.y <= SMALL_PIECE_HEIGHT) return true;
    if (box.size.y > SURFACE_PIECE_MAX_HEIGHT || category == Seating || category == Storage || category == Bedroom) {
        return false;
    }
    if (!support) return true;

    // The reaches' difference is doubled to cover both sides, so the piece may exceed its support
    // by 0.05 in total along an axis: reaches of 0.42 and 0.40 give 0.04 and fit, 0.43 and 0.40
    // give 0.06 and do not.
    const auto fits = [&](Vec3 axis) {
        const float overhang = 2 * (box.Reach(held.yaw, axis) - support->kind->box->Reach(support->item.Yaw, axis));
        return overhang <= FIT_MARGIN + FIT_ROUNDING;
    };
    // The box is tested first because fits dereferences it.
    return support->kind->box && fits(RIGHT) && fits(FORWARD);
}

// What is seen through an archway, such as its sides or a balcony's railing, is no wall of the room.
std::optional<HeldPiece::Wall> WallAt(const std::optional<PhysicsHit>& hit, const EditedRoom& room) {
    if (!hit || !room.IsShell(*hit->collider) || !EditedRoom::IsUpright(hit->normal)) return std::nullopt;
    const Vec3 normal = Normalized(Horizontal(hit->normal));
    // A wall set back behind the room's box still counts if a step of 0.6 along its normal leads
    // into the box: one 0.5 behind passes, one 0.7 behind does not.
    const bool facesRoom =
        room.Box().Contains(hit->point) || room.Box().Contains(hit->point + normal * WALL_MAX_SETBACK);
    return facesRoom ? std::optional(HeldPiece::Wall{hit->point, normal, hit->collider}) : std::nullopt;
}

} // namespace

// No attempt clears the ghost. A stuck attempt leaves the previous ghost, drift and snap lines as
// they were, so the piece waits at its last good spot while the pointer is deep in a wall.
void PiecePlacer::UpdateGhost(HeldPiece& held, const Ray& ray, const RoomSight& sight) {
    const Request request{held, ray, sight};
    const auto attempt = held.IsWallPiece() ? TryPlaceOnWall(request) : TryPlaceOnFloor(request);
    if (!attempt) {
        held.ghost.reset();
    } else if (!attempt->stuck) {
        held.ghost = attempt->spot;
        held.drift = attempt->drift;
        held.snap = attempt->snap;
    }
    Judge(held);
    // This has to follow Judge, which sets an empty blockage when there is no ghost.
    if (!attempt && held.IsWallPiece()) held.blockage = {BlockReason::NoWall};
}

// Without a ghost the blockage is empty and yet the piece is not valid, so an empty blockage alone
// does not mean that it can be placed.
void PiecePlacer::Judge(HeldPiece& held) const {
    held.blockage = held.ghost ? FindBlockage(m_room, held, *held.ghost) : Blockage{};
    held.ghostValid = held.ghost && !held.blockage;
}

std::optional<PiecePlacer::Attempt> PiecePlacer::TryPlaceOnFloor(const Request& request) {
    HeldPiece::Grip& grip = request.held.grip;
    if (const auto hit = m_room.RaycastRoom(request.ray); hit && IsSurfaceFor(request.held, *hit)) {
        if (auto attempt = TryPlaceOn(request, *hit->collider, hit->point.y)) return attempt;
    }
    // A piece that is held by its top stays on its table while the pointer is already beyond the edge.
    if (grip.lastSupport && grip.lastSupport->IsActiveAndEnabled()) {
        if (auto attempt = TryPlaceOn(request, *grip.lastSupport, grip.lastSupportY)) return attempt;
    }

    // The piece now goes to the floor. A support remembered any longer could draw it back up when
    // the ray next leads over it.
    grip.lastSupport = nullptr;
    auto attempt = TryHoldAt(request, m_room.FloorY(), nullptr);
    if (!attempt) return std::nullopt;
    // The probe starts 0.3 above the spot and reaches 1.3 down, so it finds a floor up to 0.3
    // higher or 1 lower. It runs under the footprint's centre, since the origin may lie off to the
    // side.
    const Vec3 above = FootprintCenter(request.held, attempt->spot) + UP * FLOOR_STEP_MAX;
    attempt->spot.position.y = m_room.FindFloor(above, FLOOR_STEP_MAX + FLOOR_PROBE_DEPTH).value_or(m_room.FloorY());
    return attempt;
}

bool PiecePlacer::IsSurfaceFor(const HeldPiece& held, const PhysicsHit& hit) const {
    const auto piece = m_room.PieceOf(hit.collider.Get());
    // A hit that belongs to no piece is part of the room, and counts as a raised surface if it is
    // more than 0.1 above the floor.
    const bool isSurface = piece ? piece->kind->data->IsSurface : hit.point.y > m_room.FloorY() + FLOOR_LEVEL_TOLERANCE;
    return EditedRoom::FacesUp(hit.normal) && isSurface && CanGoOn(held, piece);
}

std::optional<PiecePlacer::Attempt> PiecePlacer::TryPlaceOn(const Request& request, Collider& surface, float height) {
    auto attempt = TryHoldAt(request, height, &surface);
    // A stuck spot counts as a failure here, so that the caller goes on to the next support
    // instead of freezing the ghost.
    if (!attempt || attempt->stuck) return std::nullopt;

    // Clamping, pushing and snapping may have carried the piece off the surface, so its centre is
    // probed again from 0.3 above to 0.3 below. Just this one collider counts, and its height at
    // that point replaces the assumed one.
    const Ray down{FootprintCenter(request.held, attempt->spot) + UP * SURFACE_PROBE_HEIGHT, -UP};
    const auto hit = m_room.Raycast(down, SURFACE_PROBE_HEIGHT + SURFACE_PROBE_DEPTH,
                                    [&](const Collider& collider) { return &collider == &surface; });
    if (!hit || !EditedRoom::FacesUp(hit->normal)) return std::nullopt;

    attempt->spot.position.y = hit->point.y;
    request.held.grip.lastSupport = &surface;
    request.held.grip.lastSupportY = hit->point.y;
    return attempt;
}

// Intersects the ray with a level plane through the grabbed point, not with the support itself, so
// that a piece held by its top does not jump away from the pointer.
std::optional<PiecePlacer::Attempt> PiecePlacer::TryHoldAt(const Request& request, float height, Collider* support) {
    const auto& [held, ray, sight] = request;
    // The plane stays at least 0.05 below the camera, or the ray could not come down to it: a grip
    // at 1.8 seen from 1.6 is dragged at 1.55.
    const float dragPlane = std::min(height + held.grip.height, ray.origin.y - DRAG_PLANE_BELOW_CAMERA);
    // A ray that hardly drops would meet the plane far away: at a drop of 0.02, a plane 1 below is
    // 50 along the ray.
    if (dragPlane < height || ray.direction.y > -MIN_RAY_DROP) return std::nullopt;

    // Both terms are negative here, so the distance comes out positive: (0.8 - 1.6) / -0.5 = 1.6.
    const Vec3 grabbed = ray.At((dragPlane - ray.origin.y) / ray.direction.y);
    const Vec3 wanted = Horizontal(grabbed + held.grip.offset) + UP * height;
    // The unclamped point is passed along as well, so that the drift includes what the clamp took
    // away.
    return Settle(request, {ClampToRoom(held, {wanted, held.yaw}), held.yaw, support}, wanted);
}

std::optional<PiecePlacer::Attempt> PiecePlacer::TryPlaceOnWall(const Request& request) {
    HeldPiece::Grip& grip = request.held.grip;
    grip.wall = FindWall(request);
    // The wall is treated as an endless plane, which is why a pointer over the floor still yields
    // a point on it.
    const auto grabbed = grip.wall ? MeetPlane(request.ray, grip.wall->point, grip.wall->normal) : std::nullopt;
    if (!grabbed) return std::nullopt;

    // For a wall piece the grip's offset is measured in the wall's plane, x along it and y up, and
    // so stays usable when the piece changes walls.
    const Vec3 wanted = *grabbed + AlongWall(grip.wall->normal) * grip.offset.x + UP * grip.offset.y;
    PieceSpot spot{wanted, YawOf(grip.wall->normal), grip.wall->collider};
    spot.position = ClampToRoom(request.held, spot);
    return Settle(request, spot, wanted);
}

// A piece keeps to its wall while the pointer is over the floor. Over a shelf on a wall, the wall is the one behind it.
std::optional<HeldPiece::Wall> PiecePlacer::FindWall(const Request& request) const {
    const auto hit = m_room.RaycastRoom(request.ray);
    if (auto wall = WallAt(hit, m_room)) return wall;
    if (const auto piece = hit ? m_room.PieceOf(hit->collider.Get()) : std::nullopt;
        piece && piece->kind->IsWallPiece()) {
        // Casts the same ray again through the furniture, at visible parts of the shell only.
        const auto behind = m_room.Raycast(request.ray, EditedRoom::RAY_LENGTH, [&](const Collider& collider) {
            return m_room.IsShell(collider) && !m_room.IsCulled(collider);
        });
        if (auto wall = WallAt(behind, m_room)) return wall;
    }

    const auto& last = request.held.grip.wall;
    // A remembered wall without a collider, as set when a hanging piece is picked up, cannot be
    // checked for culling and is kept.
    if (last && !(last->collider && m_room.IsCulled(*last->collider))) return last;
    return TryFindFacingWall(request.sight);
}

std::optional<HeldPiece::Wall> PiecePlacer::TryFindFacingWall(const RoomSight& sight) const {
    const Vec3 gaze = Horizontal(sight.rotation * FORWARD);
    // Looking within about 6 degrees of straight up or down leaves no dependable level direction
    // to cast along.
    if (glm::length(gaze) < MIN_LEVEL_GAZE) return std::nullopt;
    const auto hit = m_room.Raycast({m_room.OpenSpot(), Normalized(gaze)}, EditedRoom::RAY_LENGTH,
                                    [&](const Collider& c) { return m_room.IsShell(c) && !m_room.IsCulled(c); });
    return WallAt(hit, m_room);
}

// The push comes before the magnet, so that snapping starts from a spot outside the shell. The
// drift is taken last and so covers the clamp, the push and the pull together; RoomEditor::Nudge
// relies on that to start from where the ghost is seen.
PiecePlacer::Attempt PiecePlacer::Settle(const Request& request, PieceSpot spot, Vec3 wanted) {
    const Vec3 push = PushOutOfShell(request.held, spot);
    if (glm::length(push) > SHELL_PUSH_MAX) return {.spot = spot, .stuck = true};
    spot.position += push;
    const SnapLines snap = m_magnet.Pull(request.held, spot, request.sight);
    return {.spot = spot, .drift = spot.position - wanted, .snap = snap};
}

// The two corrections are added up: 0.01 of clamping and 0.015 of pushing make 0.025, which is
// over the tolerance.
bool PiecePlacer::IsClearOfShell(const HeldPiece& held, const PieceSpot& spot) const {
    return glm::distance(ClampToRoom(held, spot), spot.position) + glm::length(PushOutOfShell(held, spot)) <=
           CLEAR_TOLERANCE;
}

// Pushing would not do for a poster: its shortest way out of the ceiling is into the wall.
Vec3 PiecePlacer::ClampToRoom(const HeldPiece& held, const PieceSpot& spot) const {
    if (!held.kind->box) return spot.position;
    return held.IsWallPiece()
               ? held.Box().ClampOnWallToRoom(spot.position, held.GetGhostRotation(spot.yaw), m_room.Box())
               : held.Box().ClampFootprintToRoom(spot.position, spot.yaw, m_room.Box());
}

Vec3 PiecePlacer::PushOutOfShell(const HeldPiece& held, const PieceSpot& spot) const {
    if (!held.kind->box) return {};
    const Quat rotation = held.GetGhostRotation(spot.yaw);
    const PieceBox box = held.Box();
    // The probe keeps clear of what the piece rests on, and slides only along that.
    const Vec3 restNormal = held.IsWallPiece() ? rotation * FORWARD : UP;
    // At most half the height is trimmed, so a piece 0.04 high loses 0.02 rather than 0.05 and the
    // probe keeps some thickness.
    const PieceBox probe = held.IsWallPiece() ? box.GetFrontOfWallBox(SHELL_PUSH_SKIN)
                                              : box.Trimmed(std::min(box.size.y / 2, SHELL_PUSH_LIFT), 0);
    const Vec3 half = glm::max(probe.size, MIN_PROBE_SIZE) / 2.0f;

    Vec3 push;
    // A push out of one wall can lead into another, so the shell is queried again after each move,
    // up to four times.
    for (int pass = 0; pass < SHELL_PUSH_ITERATIONS; ++pass) {
        const Solid solid = Solid::Box(spot.position + push + rotation * probe.center, half, rotation);
        Vec3 most, least;
        for (const auto& [direction, depth] : m_room.PenetrationsIntoShell(solid, spot.support.Get())) {
            const Vec3 slide = ProjectOnPlane(direction, restNormal);
            const float usable = glm::length(slide);
            // Contacts that push mainly along the rest normal, as a floor does, are skipped.
            // Dividing by their small sideways part would throw the piece far away.
            if (usable < SHELL_PUSH_MIN_SLIDE) continue;
            // Sliding at an angle to the contact takes a longer way out: a depth of 0.04 with a
            // usable part of 0.8 needs 0.05, plus the skin of 0.002.
            const Vec3 move = slide / usable * (depth / usable + SHELL_PUSH_SKIN);
            // Keeping the extremes of each axis stops contacts with the same wall from adding up:
            // pushes of 0.03 and 0.05 move the piece by 0.05, not 0.08. Opposing pushes of 0.05
            // and -0.03 leave 0.02.
            most = glm::max(most, move);
            least = glm::min(least, move);
        }
        if (glm::length(most + least) < SHELL_PUSH_MIN) break;
        push += most + least;
    }
    return push;
}

} // namespace pimlet
