// All of the physics' state, and its part in the frame loop. The rest of the game goes through Physics.
#pragma once

#include <array>
#include <vector>

#include "engine/physics/world/body_simulation.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/touch_tracker.h"

namespace pimlet {

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    ColliderIndex Colliders;
    TouchTracker Touches;
    Signal<> AfterStep;

    void AddBody(RigidBody& body) { m_bodies.push_back(&body); }
    void RemoveBody(RigidBody& body) { std::erase(m_bodies, &body); }

    void SetLayersCollide(Layer first, Layer second, bool collide);
    bool LayersCollide(Layer first, Layer second) const { return !m_layersKeptApart[first.index][second.index]; }

    // Before and after the components' own fixed step, and once the frame's steps are over.
    void BeginStep();
    void EndStep();
    void ShowBetweenSteps();

private:
    void FindTriggerTouches();

    std::vector<RigidBody*> m_bodies;
    BodySimulation m_simulation;
    std::array<std::array<bool, Layer::COUNT>, Layer::COUNT> m_layersKeptApart{};
};

} // namespace pimlet
