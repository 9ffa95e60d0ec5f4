// Measures and sweeps one convex form against another. Bullet's own shapes carry a margin that rounds their corners by
// centimetres, so bare cores are measured here, and the radii are added afterwards. The gap between two cores that do
// not meet is this file's own solver's; how deep two that meet overlap is Bullet's.
#pragma once

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>

#include <array>
#include <optional>
#include <span>

#include "engine/physics/geometry/solid.h"

namespace pimlet {

class ConvexCore : public btConvexInternalShape {
public:
    // A convex solid, or the given corners of a mesh solid.
    explicit ConvexCore(const Solid& solid);
    ConvexCore(const Solid& solid, std::span<const Vec3> corners);

    btTransform pose;
    double radius;

    // The core's farthest point in a direction, both in world space.
    btVector3 Farthest(const btVector3& direction) const;

    // The two ends of a core that is a line (a capsule's, a sphere's or a point's), in world space.
    std::optional<std::array<btVector3, 2>> Line() const;
    // The three corners of a core that is one triangle of a mesh, in world space.
    std::optional<std::array<btVector3, 3>> Triangle() const;

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* points,
                                                           int count) const override;
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "ConvexCore"; }

private:
    btVector3 m_extents; // half the box, or the scale of the corners
    std::span<const Vec3> m_corners;
};

constexpr double CORES_MEET = 1e-7;    // closer than this, the direction between two cores is noise
constexpr double SWEEP_STOP = 2e-6;    // a sweep aims to stop this far short, so that a normal can still be measured
constexpr double SWEEP_ARRIVED = 1e-5; // a sweep that starts this close has arrived
constexpr double MIN_APPROACH = 1e-5;  // a flatter approach is a move along the surface

// The gap between the surfaces of two forms, which is negative where their radii overlap.
struct ConvexGap {
    double distance;
    btVector3 normal; // from the second form towards the first
    btVector3 point;  // on the second form
};

// Empty when the cores themselves meet.
std::optional<ConvexGap> MeasureGap(const ConvexCore& first, const ConvexCore& second);
std::optional<Penetration> MeasurePenetration(const ConvexCore& first, const ConvexCore& second);
std::optional<SurfaceHit> SweepConvex(const ConvexCore& moving, const btVector3& direction, double distance,
                                      const ConvexCore& obstacle);

} // namespace pimlet
