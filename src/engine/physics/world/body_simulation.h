// Lets the few dynamic bodies fall and tumble. Bullet's world visits all that it holds in every step, so it is given
// only these bodies and the colliders within their reach.
#pragma once

#include <map>
#include <memory>
#include <span>

#include "engine/base/ref.h"

namespace pimlet {

class Collider;
class ColliderIndex;
class RigidBody;
class TouchTracker;

class BodySimulation {
public:
    BodySimulation();
    ~BodySimulation();

    void Step(std::span<RigidBody* const> dynamicBodies, ColliderIndex& colliders, TouchTracker& touches);

private:
    struct World;
    class Double;

    void PrepareBody(RigidBody& body, ColliderIndex& colliders);
    void PrepareNeighbour(Collider& collider);
    void ReportContacts(TouchTracker& touches) const;

    std::unique_ptr<World> m_world;
    std::map<Ref<RigidBody>, std::unique_ptr<Double>> m_bodies;
    std::map<Ref<Collider>, std::unique_ptr<Double>> m_neighbours;
    // For how many steps neither a body nor a neighbour has stirred.
    int m_stillSteps = 0;
};

} // namespace pimlet
