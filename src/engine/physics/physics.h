// Questions about the colliders in the world. The answers hold for this very moment: whatever was spawned, moved or
// switched off earlier in the frame counts.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/signal.h"
#include "engine/physics/geometry/solid.h"
#include "engine/scene/layer.h"

namespace pimlet {

class Collider;

struct QueryFilter {
    LayerMask layers = LayerMask::All();
    bool triggers = false;
    std::function<bool(const Collider&)> accept = nullptr; // optional
};

struct PhysicsHit : SurfaceHit {
    Ref<Collider> collider;
};

class Physics {
public:
    // A direction need not have length 1. Nothing is hit that the cast starts inside. Lists come nearest first.
    static std::optional<PhysicsHit> Raycast(Vec3 origin, Vec3 direction, float distance, const QueryFilter& = {});
    static std::vector<PhysicsHit> RaycastAll(Vec3 origin, Vec3 direction, float distance, const QueryFilter& = {});
    static std::optional<PhysicsHit> Linecast(Vec3 from, Vec3 to, const QueryFilter& = {});

    // For example Sweep(Solid::Sphere(head, 0.2f), back, 5) or Overlap(Solid::Box(center, half, rotation)).
    static std::optional<PhysicsHit> Sweep(const Solid& solid, Vec3 direction, float distance, const QueryFilter& = {});
    static std::vector<PhysicsHit> SweepAll(const Solid& solid, Vec3 direction, float distance,
                                            const QueryFilter& = {});
    static std::vector<Ref<Collider>> Overlap(const Solid& solid, const QueryFilter& = {});
    static bool AnyOverlap(const Solid& solid, const QueryFilter& = {});
    // Whether the point lies inside a solid mesh, such as a stair, where it overlaps nothing.
    static bool IsEnclosed(Vec3 point, const QueryFilter& = {});

    // Both decide what triggers report and what bodies and movers bump into. Queries take no notice of them.
    static void SetLayersCollide(Layer first, Layer second, bool collide);
    static void IgnoreCollision(Collider& first, Collider& second, bool ignore = true);
    static bool CanCollide(const Collider& first, const Collider& second);

    // Fires in every fixed step, once bodies have moved and triggers have reported.
    static Signal<>& AfterStep();

    static constexpr Vec3 GRAVITY{0, -9.81f, 0};
};

} // namespace pimlet
