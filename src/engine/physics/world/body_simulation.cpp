/*
 * Runs the dynamic bodies through a Bullet world of their own. In each step PrepareBody copies
 * pose, speed and mass into a body's double and calls PrepareNeighbour for the colliders around
 * it. Doubles that nobody prepared are then erased, Bullet advances, and the results go back to
 * the bodies and the touch tracker. Once all has been still for long enough, the solving is
 * skipped and only contacts are reported.
 */
#include "engine/physics/world/body_simulation.h"

#include <btBulletDynamicsCommon.h>

#include "engine/base/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/collision_mesh.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/touch_tracker.h"

namespace pimlet {
namespace {

constexpr int SUB_STEPS = 4; // a thin body must not pass a thin floor between two of them
// Bullet rounds off its shapes by a margin, 0.04 by default, and a hull grows by it; this keeps
// that gap small.
constexpr double MARGIN = 0.004;
constexpr double TOUCH_DISTANCE = 0.01;
constexpr float NEIGHBOUR_REACH = 0.3f;
constexpr float STILL_SPEED = 0.002f; // metres or radians a second
constexpr int STEPS_UNTIL_REST = 50;

std::unique_ptr<btCollisionShape> MakeShape(const Solid& solid) {
    // Bullet's capsule height is the distance between the centers of its round ends, which is the
    // core's length. A sphere comes out as a capsule of height 0.
    if (solid.radius > 0) return std::make_unique<btCapsuleShape>(solid.radius, 2 * solid.halfExtents.y);
    if (!solid.IsConvex()) {
        // The scaled shape only points to the mesh's own triangles, so the mesh must outlive it.
        return std::make_unique<btScaledBvhTriangleMeshShape>(&solid.mesh->TriangleShape(), ToBullet(solid.meshScale));
    }
    if (!solid.mesh) {
        auto box = std::make_unique<btBoxShape>(ToBullet(solid.halfExtents));
        box->setMargin(MARGIN);
        return box;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds, which are computed once after the last point.
    for (const Vec3& point : solid.mesh->Points()) hull->addPoint(ToBullet(point * solid.meshScale), false);
    hull->setMargin(MARGIN);
    hull->recalcLocalAabb();
    return hull;
}

// Position and rotation are left out: a neighbour that merely moves keeps its double and is given
// a new pose.
bool HaveSameForm(const Solid& a, const Solid& b) {
    constexpr float TOLERANCE = 1e-4f;
    return a.mesh == b.mesh && std::abs(a.radius - b.radius) < TOLERANCE &&
           glm::distance(a.halfExtents, b.halfExtents) + glm::distance(a.meshScale, b.meshScale) < TOLERANCE;
}

bool IsAt(const btRigidBody& body, const btTransform& pose) {
    constexpr double TOLERANCE = 1e-4;
    const btTransform& own = body.getWorldTransform();
    // Adds metres and radians into one measure. The shortest path treats a quaternion and its
    // negative as the same rotation.
    return own.getOrigin().distance(pose.getOrigin()) + own.getRotation().angleShortestPath(pose.getRotation()) <
           TOLERANCE;
}

} // namespace

struct BodySimulation::World {
    // The default pools are sized for thousands of contacts.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        // Bullet falls back on the heap when a pool runs out, so this is no limit on the contacts.
        info.m_defaultMaxPersistentManifoldPoolSize = info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }

    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared last because it points to the other four: it is built after them and destroyed
    // before them.
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

// What stands in Bullet's world for a body, or for one collider near a body.
class BodySimulation::Double {
public:
    // A mass of 0 makes the body static in Bullet, as neighbours are.
    Double(btDynamicsWorld& world, std::span<Collider* const> colliders, const btTransform& pose, double mass)
        : m_world(world), m_collider(colliders.front()), m_form(colliders.front()->WorldSolid()) {
        for (const Collider* collider : colliders) {
            const Solid& solid = collider->WorldSolid();
            m_shapes.push_back(MakeShape(solid));
            // Children are placed relative to the body: with the body at (0, 2, 0) and unturned, a
            // collider at (0, 3, 0) becomes a child at (0, 1, 0).
            m_compound.addChildShape(pose.inverseTimes(ToBullet(solid.position, solid.rotation)),
                                     m_shapes.back().get());
        }
        if (mass > 0) m_compound.calculateLocalInertia(mass, inertia);
        body = std::make_unique<btRigidBody>(mass, nullptr, &m_compound, inertia);
        // ReportContacts finds its way back through this pointer, so a double must stay at one
        // address; the maps hold it by unique_ptr for that.
        body->setUserPointer(this);
        body->setWorldTransform(pose);
        // With 1 on a neighbour the dynamic body's own value decides. Between two dynamic bodies
        // both count: 0.6 and 0.6 give 0.36.
        body->setFriction(1); // Bullet multiplies the two sides' values
        body->setRestitution(1);
        // Bullet must not put bodies to sleep, as Step decides about rest by m_stillSteps.
        if (mass > 0) body->setActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(body.get());
    }

    // Must run while Bullet's world still exists. BodySimulation declares m_world before its maps,
    // so the doubles go first.
    ~Double() { m_world.removeRigidBody(body.get()); }

    Collider* FirstCollider() const { return m_collider.Get(); }
    bool Fits(std::span<Collider* const> colliders) const {
        return colliders.size() == m_shapes.size() && HaveSameForm(m_form, colliders.front()->WorldSolid());
    }

    std::unique_ptr<btRigidBody> body;
    btVector3 inertia{0, 0, 0};
    bool isInUse = true;

private:
    btDynamicsWorld& m_world;
    Ref<Collider> m_collider;
    Solid m_form;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    btCompoundShape m_compound{false};
};

BodySimulation::BodySimulation() = default;
BodySimulation::~BodySimulation() = default;

void BodySimulation::Step(std::span<RigidBody* const> dynamicBodies, ColliderIndex& colliders, TouchTracker& touches) {
    // After the last dynamic body has gone, one more pass is needed to erase its double and the
    // neighbours.
    if (dynamicBodies.empty() && m_bodies.empty()) return;
    if (!m_world) {
        m_world = std::make_unique<World>();
        m_world->dynamics.setGravity(ToBullet(Physics::GRAVITY));
    }

    // Every body is prepared before anything is erased, as this is what marks the doubles in use
    // and resets the still count.
    for (RigidBody* body : dynamicBodies) PrepareBody(*body, colliders);
    // Reads the mark and clears it for the next step in one go. A double that is erased may have
    // held something up, so the bodies must be solved again.
    const auto fellOutOfUse = [](const auto& entry) { return !std::exchange(entry.second->isInUse, false); };
    if (std::erase_if(m_bodies, fellOutOfUse) + std::erase_if(m_neighbours, fellOutOfUse) > 0) m_stillSteps = 0;
    // What lies at rest keeps its contacts, and would only be solved to the same answer.
    if (m_stillSteps == STEPS_UNTIL_REST) return ReportContacts(touches);
    ++m_stillSteps;

    // With 0 as the most substeps, Bullet advances by exactly the time given instead of saving it
    // up for steps of its own.
    for (int i = 0; i < SUB_STEPS; ++i) m_world->dynamics.stepSimulation(Clock::FIXED_DELTA_TIME / SUB_STEPS, 0);

    for (const auto& [body, twin] : m_bodies) {
        body->MovePosition(FromBullet(twin->body->getWorldTransform().getOrigin()));
        body->MoveRotation(FromBullet(twin->body->getWorldTransform().getRotation()));
        body->Velocity = FromBullet(twin->body->getLinearVelocity());
        body->AngularVelocity = FromBullet(twin->body->getAngularVelocity());
    }
    ReportContacts(touches);
}

void BodySimulation::PrepareBody(RigidBody& body, ColliderIndex& colliders) {
    std::vector<Collider*> own;
    std::ranges::copy_if(colliders.Moving(), std::back_inserter(own), [&](Collider* c) { return c->Body() == &body; });
    // A body without colliders gets no double, and one it had is erased for not being marked.
    if (own.empty()) return;

    const btTransform pose = ToBullet(body.Position(), body.Rotation());
    std::unique_ptr<Double>& twin = m_bodies[&body];
    const bool isNew = !twin || !twin->Fits(own);
    if (isNew) twin = std::make_unique<Double>(m_world->dynamics, own, pose, body.Mass);
    twin->isInUse = true;

    constexpr float DT = Clock::FIXED_DELTA_TIME;
    // Taking the force clears it, so it acts for one step: 10 on a mass of 2 over 0.02 seconds
    // adds 0.1 to the speed.
    const Vec3 velocity = body.Velocity + std::exchange(body.m_force, Vec3(0)) / body.Mass * DT;
    const Vec3 spin = ClampLength(body.AngularVelocity, body.MaxAngularSpeed);
    // A new double, a pose changed from outside or a noticeable speed each end the rest. The new
    // force is already in this speed, so a push wakes the body.
    if (isNew || !IsAt(*twin->body, pose) || glm::length(velocity) + glm::length(spin) > STILL_SPEED) m_stillSteps = 0;
    // The floor applies to each axis: with a MinInertia of 0.1, (0.02, 0.3, 0.5) becomes (0.1,
    // 0.3, 0.5). The mass is set before the pose because setting the pose recomputes the inertia
    // in world axes.
    twin->body->setMassProps(body.Mass, ToBullet(glm::max(FromBullet(twin->inertia), body.MinInertia)));
    twin->body->setCenterOfMassTransform(pose);
    // Dividing never turns the speed round, however strong the damping: 2 per second over 0.02
    // seconds divides by 1.04.
    twin->body->setLinearVelocity(ToBullet(velocity / (1 + body.LinearDamping * DT)));
    twin->body->setAngularVelocity(ToBullet(spin / (1 + body.AngularDamping * DT)));
    twin->body->setFriction(body.Friction);
    twin->body->setRestitution(body.Bounciness);

    for (const Collider* collider : own) {
        const Bounds reach = collider->WorldBounds().Expanded(NEIGHBOUR_REACH);
        for (Collider* other : colliders.Near(reach, velocity * DT, {})) {
            // Other dynamic bodies have doubles in m_bodies already, and this also leaves out the
            // body's own colliders. Static and kinematic ones become neighbours.
            const bool isDynamic = other->Body() && !other->Body()->IsKinematic();
            if (!isDynamic && Physics::CanCollide(*collider, *other)) PrepareNeighbour(*other);
        }
    }
}

void BodySimulation::PrepareNeighbour(Collider& collider) {
    Collider* const only[] = {&collider};
    const btTransform pose = ToBullet(collider.WorldSolid().position, collider.WorldSolid().rotation);
    // Bodies that share a neighbour share its double, so a later call in the same step finds it in
    // place.
    std::unique_ptr<Double>& twin = m_neighbours[&collider];
    const bool isNew = !twin || !twin->Fits(only);
    if (isNew) twin = std::make_unique<Double>(m_world->dynamics, only, pose, 0);
    // A neighbour that appears or moves, such as a platform, wakes resting bodies.
    if (isNew || !IsAt(*twin->body, pose)) m_stillSteps = 0;
    twin->isInUse = true;
    twin->body->setWorldTransform(pose);
}

void BodySimulation::ReportContacts(TouchTracker& touches) const {
    const auto colliderOf = [](const btCollisionObject* object) {
        // A body of several colliders reports all its contacts under the first of them.
        return static_cast<const Double*>(object->getUserPointer())->FirstCollider();
    };
    for (int i = 0; i < m_world->dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *m_world->dispatcher.getManifoldByIndexInternal(i);
        Collider* first = colliderOf(manifold.getBody0());
        Collider* second = colliderOf(manifold.getBody1());
        for (int point = 0; first && second && point < manifold.getNumContacts(); ++point) {
            // Bullet also keeps points that are still slightly apart, so only close ones count.
            // One pair may be added once for each of its points.
            if (manifold.getContactPoint(point).getDistance() < TOUCH_DISTANCE) touches.AddContact(*first, *second);
        }
    }
}

} // namespace pimlet
