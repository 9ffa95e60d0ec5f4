/*
 * Puts each question to the colliders of the world in two stages. The index first picks candidates
 * by bounds, travel and filter, then the exact test from solid.h runs on each candidate's world
 * solid. Rays are sweeps of a point, so the ray and line casts all end in Sweep or SweepAll. The
 * collision rules at the end are separate from the queries.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/world/physics_world.h"

namespace pimlet {

std::optional<PhysicsHit> Physics::Raycast(Vec3 origin, Vec3 direction, float distance, const QueryFilter& filter) {
    return Sweep(Solid::Point(origin), direction, distance, filter);
}

std::vector<PhysicsHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float distance, const QueryFilter& filter) {
    return SweepAll(Solid::Point(origin), direction, distance, filter);
}

std::optional<PhysicsHit> Physics::Linecast(Vec3 from, Vec3 to, const QueryFilter& filter) {
    // The direction goes in unnormalized, since Sweep normalizes it; the length travels
    // separately.
    return Raycast(from, to - from, glm::distance(from, to), filter);
}

std::optional<PhysicsHit> Physics::Sweep(const Solid& solid, Vec3 direction, float distance,
                                         const QueryFilter& filter) {
    direction = Normalized(direction);
    // Keeps the travel finite even if the caller passes infinity, which times a zero component of
    // the direction would be NaN.
    distance = std::min(distance, ColliderIndex::MAX_REACH);
    std::optional<PhysicsHit> nearest;
    for (Collider* collider : PhysicsWorld::Get().Colliders.Near(solid.WorldBounds(), direction * distance, filter)) {
        // Each hit shortens the sweeps that follow, so farther colliders drop out early.
        const auto hit = SweepSolid(solid, direction, nearest ? nearest->distance : distance, collider->WorldSolid());
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = PhysicsHit{*hit, collider};
    }
    return nearest;
}

std::vector<PhysicsHit> Physics::SweepAll(const Solid& solid, Vec3 direction, float distance,
                                          const QueryFilter& filter) {
    direction = Normalized(direction);
    distance = std::min(distance, ColliderIndex::MAX_REACH);
    std::vector<PhysicsHit> hits;
    for (Collider* collider : PhysicsWorld::Get().Colliders.Near(solid.WorldBounds(), direction * distance, filter)) {
        // Sweeps the full distance each time, unlike Sweep, because farther hits count too.
        if (const auto hit = SweepSolid(solid, direction, distance, collider->WorldSolid())) {
            hits.push_back({*hit, collider});
        }
    }
    // Hits at equal distances stay in the order in which the index gave them.
    std::ranges::stable_sort(hits, {}, &PhysicsHit::distance);
    return hits;
}

std::vector<Ref<Collider>> Physics::Overlap(const Solid& solid, const QueryFilter& filter) {
    std::vector<Ref<Collider>> found;
    for (Collider* collider : PhysicsWorld::Get().Colliders.Near(solid.WorldBounds(), Vec3(0), filter)) {
        if (SolidsOverlap(solid, collider->WorldSolid())) found.push_back(collider);
    }
    return found;
}

bool Physics::AnyOverlap(const Solid& solid, const QueryFilter& filter) {
    return !Overlap(solid, filter).empty();
}

bool Physics::IsEnclosed(Vec3 point, const QueryFilter& filter) {
    // Bounds without size pick the colliders around the point, however far it is from their
    // triangles.
    return std::ranges::any_of(PhysicsWorld::Get().Colliders.Near({point, point}, Vec3(0), filter),
                               [&](const Collider* collider) { return EnclosesPoint(collider->WorldSolid(), point); });
}

void Physics::SetLayersCollide(Layer first, Layer second, bool collide) {
    PhysicsWorld::Get().SetLayersCollide(first, second, collide);
}

void Physics::IgnoreCollision(Collider& first, Collider& second, bool ignore) {
    // Recorded on both sides, so CanCollide needs to ask only its first collider, in either order.
    first.SetIgnored(second, ignore);
    second.SetIgnored(first, ignore);
}

bool Physics::CanCollide(const Collider& first, const Collider& second) {
    // Colliders of one body never collide with each other. The check for a body comes first
    // because two colliders without one would compare equal as well.
    if (&first == &second || (first.Body() && first.Body() == second.Body()) || first.Ignores(second)) return false;
    return PhysicsWorld::Get().LayersCollide(first.Object().GetLayer(), second.Object().GetLayer());
}

Signal<>& Physics::AfterStep() {
    return PhysicsWorld::Get().AfterStep;
}

} // namespace pimlet
