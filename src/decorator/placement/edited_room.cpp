/*
 * Answers placement's questions about one room by turning room-space queries into world-space
 * physics queries and turning the hits back. The constructor gathers borrowed colliders before it
 * looks for the floor, because that search tells the shell from other things by them. Pieces are
 * read from the draft at each call, while the box, the floor height and the doorways stay as they
 * were at construction.
 */
#include "decorator/placement/edited_room.h"

#include "avatar/world/doors/door_marker.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "housing/buildings/apartment_elevator.h"
#include "housing/rooms/decoration_zone.h"
#include "housing/rooms/house_furniture.h"

namespace pimlet {
namespace {

constexpr float ZONE_FLOOR_DEPTH = 0.3f, ZONE_HIGHEST_START = 2.2f, ZONE_COLLIDER_MARGIN = 0.6f;
constexpr float FLOOR_PROBE_HEIGHT = 0.5f, FLOOR_PROBE_DEPTH = 1;
// As slopes, a surface faces up when tilted by at most about 45 degrees, and is upright when
// within about 17 degrees of vertical.
constexpr float SURFACE_MIN_NORMAL_Y = 0.7f, WALL_MAX_NORMAL_Y = 0.3f;
constexpr float ROOM_ENTRY_MARGIN = 0.05f;
constexpr float BOUNDARY_SEE_THROUGH = 0.3f;
constexpr float SQUARE_ON_MIN_DOT = 0.97f;

// How far along the ray it is first inside the box.
std::optional<float> Enter(const Ray& ray, const Bounds& box) {
    if (box.Contains(ray.origin)) return 0;
    const Solid solid = Solid::Box(box.Center(), box.Extents());
    // The distance to the centre plus half the diagonal reaches past any corner, so a ray that
    // meets the box cannot fall short of it.
    const float reach = glm::distance(ray.origin, box.Center()) + glm::length(box.Extents());
    const auto hit = SweepSolid(Solid::Point(ray.origin), ray.direction, reach, solid);
    return hit ? std::optional(hit->distance) : std::nullopt;
}

} // namespace

// The draft is kept by reference and must outlive the room.
EditedRoom::EditedRoom(HouseInterior& interior, const LayoutDraft& draft, IsHidden isHidden)
    : m_interior(&interior), m_draft(draft), m_isHidden(std::move(isHidden)), m_box(interior.LocalBounds()) {
    CacheZoneColliders();
    BuildDoorways();
    const Vec3 arrival = Frame().ToLocalPoint(interior.ArrivalPoint().Position());
    // The probe starts 0.5 above the arrival point and ends 1 below it. If it finds no floor, the
    // arrival point's own height is used.
    m_floorY = FindFloor(arrival + UP * FLOOR_PROBE_HEIGHT, FLOOR_PROBE_HEIGHT + FLOOR_PROBE_DEPTH).value_or(arrival.y);
}

// A room that is part of a building borrows walls and floors from it.
void EditedRoom::CacheZoneColliders() {
    const auto* zone = Frame().Get<DecorationZone>();
    if (!zone || !zone->SearchRoot()) return;

    // The height limits replace the margin: for a box whose bottom is at 0, a collider must reach
    // into -0.3 to 2.2, so one that starts higher up is left out.
    Bounds reach = m_box.Expanded(ZONE_COLLIDER_MARGIN);
    reach.min.y = m_box.min.y - ZONE_FLOOR_DEPTH;
    reach.max.y = m_box.min.y + ZONE_HIGHEST_START;
    for (const Collider* collider : zone->SearchRoot()->GetAllInChildren<Collider>()) {
        // Colliders inside the interior already count as the room's and need no entry here.
        if (collider->IsTrigger() || collider->Object().IsInside(Frame())) continue;
        const Bounds world = collider->WorldBounds();
        Bounds local;
        local.Include(Frame().ToLocalPoint(world.min));
        local.Include(Frame().ToLocalPoint(world.max));
        if (local.Intersects(reach)) m_zoneColliders.insert(collider);
    }
}

void EditedRoom::BuildDoorways() {
    const auto spotOf = [&](const SceneObject& object) {
        return DoorwayLane::Spot{Frame().ToLocalPoint(object.Position()), Frame().ToLocalDirection(object.Forward())};
    };
    const auto addDoorway = [&](const SceneObject& arrival, const std::vector<DoorMarker*>& markers) {
        std::vector<DoorwayLane::Spot> doors;
        doors.reserve(markers.size());
        for (const DoorMarker* marker : markers) doors.push_back(spotOf(marker->Object()));
        m_doorways.push_back(DoorwayLane::Leading(spotOf(arrival), doors, m_box));
    };

    const auto* zone = Frame().Get<DecorationZone>();
    const auto ownMarkers = Frame().GetAllInChildren<DoorMarker>(Inactive::Include);
    if (const SceneObject* balcony = m_interior->BalconyArrivalPoint()) addDoorway(*balcony, ownMarkers);
    if (!zone) return addDoorway(m_interior->ArrivalPoint(), ownMarkers);

    for (DoorMarker* marker : Scene::FindAll<DoorMarker>()) {
        const SceneObject& arrival = marker->ArrivalPoint();
        // A door matters from either side: if it stands in the zone, or if it lets people out
        // there.
        if (zone->Contains(marker->Object().Position()) || zone->Contains(arrival.Position())) {
            addDoorway(arrival, {marker});
        }
    }
    for (const ApartmentElevator* elevator : Scene::FindAll<ApartmentElevator>()) {
        // An elevator brings no door markers, so its lane is built from the arrival point and the
        // box alone.
        if (zone->Contains(elevator->ArrivalPoint().Position())) addDoorway(elevator->ArrivalPoint(), {});
    }
}

Vec3 EditedRoom::OpenSpot() const {
    // In a zone the middle of the box serves. Elsewhere it is the arrival point, raised to half
    // the height of the box.
    if (Frame().Get<DecorationZone>()) return m_box.Center();
    return Horizontal(Frame().ToLocalPoint(m_interior->ArrivalPoint().Position())) + UP * m_box.Center().y;
}

bool EditedRoom::IsValidSavedPosition(Vec3 position, FurnitureSurface surface) const {
    return m_interior->IsValidLocalPosition(FurnitureItem::Create(0, position).LocalPosition(), surface);
}

// Gives nothing for an index out of range or an unknown catalogue id, so the kind of a returned
// piece is not null.
std::optional<PlacedPiece> EditedRoom::Piece(int index) const {
    if (index < 0 || index >= std::ssize(m_draft.Items())) return std::nullopt;
    const FurnitureItem& item = m_draft.Items()[index];
    const PieceKind* kind = Kind(item.CatalogId);
    return kind ? std::optional(PlacedPiece{index, item, kind}) : std::nullopt;
}

// Goes from any collider of a piece up to its furniture component, whose index must match the
// draft. A null collider, as for the bare floor, gives nothing.
std::optional<PlacedPiece> EditedRoom::PieceOf(const Collider* collider) const {
    const auto* shown = collider ? collider->Object().GetInParents<HouseFurniture>() : nullptr;
    return shown ? Piece(shown->Index) : std::nullopt;
}

std::vector<PlacedPiece> EditedRoom::BoxedPieces() const {
    std::vector<PlacedPiece> pieces;
    for (int index = 0; index < std::ssize(m_draft.Items()); ++index) {
        if (const auto piece = Piece(index); piece && piece->kind->box) pieces.push_back(*piece);
    }
    return pieces;
}

bool EditedRoom::IsFootprint(const Collider& collider) {
    return collider.Object().Get<HouseFurniture>() != nullptr;
}

bool EditedRoom::IsRoomCollider(const Collider& collider) const {
    return collider.Object().IsInside(Frame()) || m_zoneColliders.contains(&collider);
}

bool EditedRoom::IsShell(const Collider& collider) const {
    return IsRoomCollider(collider) && !collider.Object().GetInParents<HouseFurniture>();
}

bool EditedRoom::IsCulled(const Collider& collider) const {
    return m_isHidden(collider.Object());
}

// Starts the ray where it enters the room, so that nothing in front of the room is hit. The
// returned distance therefore counts from that entry point, not from the origin passed in.
std::optional<PhysicsHit> EditedRoom::RaycastRoom(Ray ray) const {
    const auto entry = Enter(ray, m_box.Expanded(ROOM_ENTRY_MARGIN));
    if (!entry) return std::nullopt;
    ray.origin = ray.At(*entry);

    const SceneObject* boundaries = Frame().FindChild("Colliders");
    const auto nearest = [&](bool boundary) {
        return Raycast(ray, RAY_LENGTH, [&](const Collider& collider) {
            // One pass takes only what lies under "Colliders", the other only what does not.
            // Without that child the boundary pass finds nothing.
            if (boundary != (boundaries && collider.Object().IsInside(*boundaries)) || IsCulled(collider)) return false;
            const auto piece = PieceOf(&collider);
            // A piece with bodies is hit on those and not on the box round it, so a ray can pass
            // through its gaps. A piece without bodies is hit on its box.
            return !piece || piece->kind->bodies.empty() || !IsFootprint(collider);
        });
    };
    const auto visible = nearest(false), boundary = nearest(true);
    // A boundary may stand slightly in front of what is seen. With one at 4.0, a surface at 4.2
    // still wins, but for one at 4.4 the boundary is returned.
    const bool seesThrough = visible && (!boundary || visible->distance <= boundary->distance + BOUNDARY_SEE_THROUGH);
    return seesThrough ? visible : boundary;
}

std::optional<PhysicsHit> EditedRoom::Raycast(const Ray& ray, float length, const Accept& accept) const {
    // Lengths are multiplied by the scale on the way in and divided on the way out: at scale 2 a
    // reach of 30 is cast as 60, and a hit at 10 comes back as 5.
    auto hit = Physics::Raycast(Frame().ToWorldPoint(ray.origin), Frame().ToWorldDirection(ray.direction),
                                length * Scale(), Filter(accept));
    if (!hit) return std::nullopt;
    hit->distance /= Scale();
    hit->point = Frame().ToLocalPoint(hit->point);
    hit->normal = Frame().ToLocalDirection(hit->normal);
    return hit;
}

std::vector<Ref<Collider>> EditedRoom::Overlap(const Solid& solid, const Accept& accept) const {
    return Physics::Overlap(ToWorld(solid), Filter(accept));
}

std::vector<Penetration> EditedRoom::PenetrationsIntoShell(const Solid& solid, const Collider* ignored) const {
    std::vector<Penetration> penetrations;
    for (const auto& collider : Overlap(solid, [&](const Collider& c) { return &c != ignored && IsShell(c); })) {
        if (const auto found = ComputePenetration(ToWorld(solid), collider->WorldSolid())) {
            penetrations.push_back({Frame().ToLocalDirection(found->direction), found->depth / Scale()});
        }
    }
    return penetrations;
}

float EditedRoom::CastToShell(const Solid& solid, Vec3 direction, float range, const Collider* ignored) const {
    const Vec3 way = Frame().ToWorldDirection(direction);
    const QueryFilter filter{.accept = [&](const Collider& c) { return &c != ignored && IsShell(c); }};
    for (const PhysicsHit& hit : Physics::SweepAll(ToWorld(solid), way, range * Scale(), filter)) {
        // A hit at distance 0 is one the solid already touches, and would hide the wall further
        // on. Faces turned more than about 14 degrees from square are passed over too. The first
        // hit left is the answer, so hits must come nearest first.
        if (hit.distance > 0 && glm::dot(hit.normal, -way) >= SQUARE_ON_MIN_DOT) return hit.distance / Scale();
    }
    return std::numeric_limits<float>::infinity();
}

std::optional<float> EditedRoom::FindFloor(Vec3 from, float depth) const {
    const QueryFilter filter{.accept = [&](const Collider& collider) { return IsShell(collider); }};
    for (const auto& hit : Physics::RaycastAll(Frame().ToWorldPoint(from), -Frame().Up(), depth * Scale(), filter)) {
        // Steep and downward faces are skipped, and the search goes on below them.
        if (FacesUp(Frame().ToLocalDirection(hit.normal))) return Frame().ToLocalPoint(hit.point).y;
    }
    return std::nullopt;
}

bool EditedRoom::FacesUp(Vec3 normal) {
    return normal.y >= SURFACE_MIN_NORMAL_Y;
}

bool EditedRoom::IsUpright(Vec3 normal) {
    return std::abs(normal.y) < WALL_MAX_NORMAL_Y;
}

SceneObject& EditedRoom::Frame() const {
    return m_interior->Object();
}

float EditedRoom::Scale() const {
    // One axis stands for all three, so the interior must be scaled evenly.
    return Frame().WorldScale().x;
}

Solid EditedRoom::ToWorld(const Solid& solid) const {
    return Solid::Box(Frame().ToWorldPoint(solid.position), solid.halfExtents * Scale(),
                      Frame().Rotation() * solid.rotation);
}

QueryFilter EditedRoom::Filter(const Accept& accept) const {
    // The caller's test is held by reference, so the filter may be used only while that test
    // lives. It runs only for colliders that belong to the room.
    return {.accept = [this, &accept](const Collider& c) { return IsRoomCollider(c) && accept(c); }};
}

} // namespace pimlet
