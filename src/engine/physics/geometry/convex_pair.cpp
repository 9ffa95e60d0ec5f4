#include "engine/physics/geometry/convex_pair.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/collision_mesh.h"

namespace pimlet {
namespace {

constexpr int MAX_SWEEP_STEPS = 32;
constexpr int MAX_GAP_STEPS = 64;
constexpr double GAP_ACCURACY = 1e-12; // the share of the squared gap that a further step must still gain

// Closest points, the first on a line and the second on a triangle, worked out in closed form. A character's capsule
// against the triangles of the town's ground is most of what a crowd asks, and the general solver takes many times
// as long for each.
struct Closest {
    btVector3 onLine, onTriangle;
    double distanceSq() const { return (onLine - onTriangle).length2(); }
};

btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const double d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const double d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

Closest ClosestOfSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    double s = 0, t = 0;
    if (a <= 1e-18 && e <= 1e-18) return {p1, p2};
    if (a <= 1e-18) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = d1.dot(r);
        if (e <= 1e-18) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = d1.dot(d2), denominator = a * e - b * b;
            s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

// Empty when the line passes through the triangle. Else the nearest pair has an end of the line or an edge of the
// triangle in it.
std::optional<Closest> ClosestOfLineAndTriangle(const std::array<btVector3, 2>& line,
                                                const std::array<btVector3, 3>& corners) {
    const auto& [a, b, c] = corners;
    const btVector3 normal = (b - a).cross(c - a);
    const double above = normal.dot(line[0] - a), aboveEnd = normal.dot(line[1] - a);
    if ((above <= 0) != (aboveEnd <= 0) || above == 0) {
        const double share = above == aboveEnd ? 0 : above / (above - aboveEnd);
        const btVector3 crossing = line[0] + (line[1] - line[0]) * share;
        if ((ClosestOnTriangle(crossing, a, b, c) - crossing).length2() < CORES_MEET * CORES_MEET) return {};
    }
    Closest best{line[0], ClosestOnTriangle(line[0], a, b, c)};
    const auto consider = [&](const Closest& candidate) {
        if (candidate.distanceSq() < best.distanceSq()) best = candidate;
    };
    consider({line[1], ClosestOnTriangle(line[1], a, b, c)});
    for (int edge = 0; edge < 3; ++edge)
        consider(ClosestOfSegments(line[0], line[1], corners[edge], corners[(edge + 1) % 3]));
    return best;
}

std::optional<ConvexGap> GapOf(const btVector3& onFirst, const btVector3& onSecond, double firstRadius,
                               double secondRadius) {
    const double distance = (onFirst - onSecond).length();
    if (distance < CORES_MEET) return {};
    const btVector3 normal = (onFirst - onSecond) / distance;
    return ConvexGap{distance - firstRadius - secondRadius, normal, onSecond + normal * secondRadius};
}

// The general solver, for any two cores: it walks the corners of their difference towards the origin (Gilbert,
// Johnson and Keerthi's method). Bullet has one, but it stops as soon as a corner comes back that it tried in one of
// its last four steps, though it may have let go of that corner since; two cores with few corners, such as a line and
// a triangle, bring every corner back often, and it gave gaps up to 20 cm too long. This one stops only when a step
// gains nothing: when the new corner lies no nearer along the way to the origin, or is one of those it holds.
struct Corner {
    btVector3 onFirst, onSecond;
    btVector3 difference() const { return onFirst - onSecond; }
};

struct Simplex {
    std::array<Corner, 4> corners;
    std::array<double, 4> weights;
    int size = 0;
    btVector3 nearest;           // the simplex's point nearest the origin
    bool holdsTheOrigin = false; // the origin lies inside four corners
};

// The point of the simplex nearest the origin, keeping only the corners that it lies between. Each subset of the
// corners is tried: its flat's nearest point counts where it falls inside the subset, and the nearest of those is the
// simplex's.
void ReduceToNearest(Simplex& simplex) {
    const int count = simplex.size;
    double bestSq = std::numeric_limits<double>::infinity();
    int bestSubset = 0;
    std::array<double, 4> bestWeights{};
    btVector3 bestPoint;
    for (int subset = 1; subset < 1 << count; ++subset) {
        std::array<int, 4> members{};
        int size = 0;
        for (int i = 0; i < count; ++i)
            if (subset & 1 << i) members[size++] = i;
        // The nearest point of the flat through the members: base + sum of share * (member - base), where the
        // squared length is least.
        const btVector3 base = simplex.corners[members[0]].difference();
        std::array<btVector3, 3> edges;
        for (int i = 1; i < size; ++i) edges[i - 1] = simplex.corners[members[i]].difference() - base;
        const int unknowns = size - 1;
        std::array<std::array<double, 4>, 3> system{}; // each row: coefficients, then the right-hand side
        for (int row = 0; row < unknowns; ++row) {
            for (int column = 0; column < unknowns; ++column) system[row][column] = edges[row].dot(edges[column]);
            system[row][unknowns] = -edges[row].dot(base);
        }
        // Gaussian elimination with the largest pivot; a flat with no volume of its own is left to its faces.
        bool isFlat = false;
        for (int column = 0; column < unknowns && !isFlat; ++column) {
            int pivot = column;
            for (int row = column + 1; row < unknowns; ++row)
                if (std::abs(system[row][column]) > std::abs(system[pivot][column])) pivot = row;
            std::swap(system[column], system[pivot]);
            const double scale = edges[column].length2();
            if (std::abs(system[column][column]) <= 1e-12 * std::max(scale, 1e-30)) {
                isFlat = true;
                break;
            }
            for (int row = 0; row < unknowns; ++row) {
                if (row == column) continue;
                const double factor = system[row][column] / system[column][column];
                for (int k = column; k <= unknowns; ++k) system[row][k] -= factor * system[column][k];
            }
        }
        if (isFlat) continue;
        std::array<double, 4> weights{};
        double baseWeight = 1;
        bool isInside = true;
        for (int i = 0; i < unknowns; ++i) {
            weights[i + 1] = system[i][unknowns] / system[i][i];
            baseWeight -= weights[i + 1];
            isInside = isInside && weights[i + 1] > 0;
        }
        weights[0] = baseWeight;
        if (!isInside || baseWeight <= 0) continue;
        btVector3 point = base;
        for (int i = 0; i < unknowns; ++i) point += edges[i] * weights[i + 1];
        if (const double distanceSq = point.length2(); distanceSq < bestSq) {
            bestSq = distanceSq;
            bestSubset = subset;
            bestWeights = weights;
            bestPoint = point;
        }
    }
    simplex.holdsTheOrigin = bestSubset == (1 << count) - 1 && count == 4;
    int kept = 0;
    std::array<Corner, 4> corners;
    for (int i = 0; i < count; ++i) {
        if (bestSubset & 1 << i) {
            corners[kept] = simplex.corners[i];
            simplex.weights[kept] = bestWeights[kept];
            ++kept;
        }
    }
    simplex.corners = corners;
    simplex.size = kept;
    simplex.nearest = bestPoint;
}

std::optional<ConvexGap> GapBetweenCores(const ConvexCore& first, const btTransform& pose, const ConvexCore& second) {
    const auto cornerTowards = [&](const btVector3& direction) {
        return Corner{pose * first.localGetSupportingVertexWithoutMargin(direction * pose.getBasis()),
                      second.Farthest(-direction)};
    };
    Simplex simplex;
    btVector3 start = second.pose.getOrigin() - pose.getOrigin();
    if (start.fuzzyZero()) start = {1, 0, 0};
    simplex.corners[0] = cornerTowards(start);
    simplex.weights[0] = 1;
    simplex.size = 1;
    simplex.nearest = simplex.corners[0].difference();
    for (int step = 0; step < MAX_GAP_STEPS; ++step) {
        const btVector3 toward = simplex.nearest;
        const double distanceSq = toward.length2();
        if (distanceSq < CORES_MEET * CORES_MEET) return {};
        const Corner corner = cornerTowards(-toward);
        const btVector3 difference = corner.difference();
        // What the new corner may still gain, which bounds how much the gap is too long.
        if (distanceSq - toward.dot(difference) <= GAP_ACCURACY * distanceSq) break;
        bool isHeld = false;
        for (int i = 0; i < simplex.size; ++i) isHeld = isHeld || simplex.corners[i].difference() == difference;
        if (isHeld) break;
        Simplex grown = simplex;
        grown.corners[grown.size++] = corner;
        ReduceToNearest(grown);
        if (grown.holdsTheOrigin) return {};
        if (grown.size == 0 || grown.nearest.length2() >= distanceSq) break; // rounding: no step gains any more
        simplex = grown;
    }
    btVector3 onFirst(0, 0, 0), onSecond(0, 0, 0);
    for (int i = 0; i < simplex.size; ++i) {
        onFirst += simplex.corners[i].onFirst * simplex.weights[i];
        onSecond += simplex.corners[i].onSecond * simplex.weights[i];
    }
    return GapOf(onFirst, onSecond, first.radius, second.radius);
}

std::optional<ConvexGap> MeasureGapAt(const ConvexCore& first, const btTransform& pose, const ConvexCore& second) {
    if (const auto triangle = second.Triangle()) {
        if (auto line = first.Line()) {
            const btVector3 shift = pose.getOrigin() - first.pose.getOrigin();
            const bool isTurned = !(pose.getBasis() == first.pose.getBasis());
            if (!isTurned) {
                for (btVector3& end : *line) end += shift;
                const std::optional<Closest> closest = ClosestOfLineAndTriangle(*line, *triangle);
                if (!closest) return {};
                return GapOf(closest->onLine, closest->onTriangle, first.radius, second.radius);
            }
        }
    }
    return GapBetweenCores(first, pose, second);
}

double OverlapAlong(const btVector3& direction, const ConvexCore& first, const ConvexCore& second) {
    return direction.dot(second.Farthest(direction) - first.Farthest(-direction)) + first.radius + second.radius;
}

// For cores that only touch, or are too flat for the solver (two crossing lines): the best of their own axes.
Penetration PenetrationAlongAxes(const ConvexCore& first, const ConvexCore& second) {
    Penetration best{.depth = std::numeric_limits<float>::max()};
    for (const ConvexCore* core : {&second, &first}) {
        for (int side = 0; side < 6; ++side) {
            const btVector3 axis = core->pose.getBasis().getColumn(side / 2) * (side % 2 ? -1 : 1);
            const auto depth = float(OverlapAlong(axis, first, second));
            if (depth < best.depth) best = {FromBullet(axis), depth};
        }
    }
    return best;
}

Penetration PenetrationOfCores(const ConvexCore& first, const ConvexCore& second) {
    Penetration byAxes = PenetrationAlongAxes(first, second);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Penetration(&first, first.pose, &second, second.pose, {1, 0, 0}, result, false))
        return byAxes;
    const btVector3 direction = first.pose.getBasis() * result.normal;
    if (direction.fuzzyZero()) return byAxes;
    const auto depth = float(OverlapAlong(direction.normalized(), first, second));
    return depth < byAxes.depth ? Penetration{FromBullet(direction.normalized()), depth} : byAxes;
}

} // namespace

ConvexCore::ConvexCore(const Solid& solid)
    : ConvexCore(solid, solid.mesh ? std::span<const Vec3>(solid.mesh->Points()) : std::span<const Vec3>()) {}

ConvexCore::ConvexCore(const Solid& solid, std::span<const Vec3> corners)
    : pose(ToBullet(solid.position, solid.rotation)),
      radius(solid.radius),
      m_extents(ToBullet(corners.empty() ? solid.halfExtents : solid.meshScale)),
      m_corners(corners) {
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
    m_collisionMargin = 0;
}

btVector3 ConvexCore::Farthest(const btVector3& direction) const {
    return pose * localGetSupportingVertexWithoutMargin(direction * pose.getBasis());
}

btVector3 ConvexCore::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    if (m_corners.empty()) {
        return {std::copysign(m_extents.x(), direction.x()), std::copysign(m_extents.y(), direction.y()),
                std::copysign(m_extents.z(), direction.z())};
    }
    const btVector3 scaled = direction * m_extents;
    Vec3 best = m_corners.front();
    double bestReach = -BT_LARGE_FLOAT;
    for (const Vec3& corner : m_corners) {
        if (const double reach = scaled.dot(ToBullet(corner)); reach > bestReach) {
            best = corner;
            bestReach = reach;
        }
    }
    return ToBullet(best) * m_extents;
}

std::optional<std::array<btVector3, 2>> ConvexCore::Line() const {
    if (!m_corners.empty() || m_extents.x() != 0 || m_extents.z() != 0) return {};
    const btVector3 half = pose.getBasis().getColumn(1) * m_extents.y();
    return std::array{pose.getOrigin() - half, pose.getOrigin() + half};
}

std::optional<std::array<btVector3, 3>> ConvexCore::Triangle() const {
    if (m_corners.size() != 3) return {};
    std::array<btVector3, 3> corners;
    for (size_t i = 0; i < 3; ++i) corners[i] = pose * (ToBullet(m_corners[i]) * m_extents);
    // A triangle with no area is left to the general solver.
    if ((corners[1] - corners[0]).cross(corners[2] - corners[0]).length2() < 1e-18) return {};
    return corners;
}

void ConvexCore::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* points,
                                                                   int count) const {
    for (int i = 0; i < count; ++i) points[i] = localGetSupportingVertexWithoutMargin(directions[i]);
}

std::optional<ConvexGap> MeasureGap(const ConvexCore& first, const ConvexCore& second) {
    return MeasureGapAt(first, first.pose, second);
}

std::optional<Penetration> MeasurePenetration(const ConvexCore& first, const ConvexCore& second) {
    const std::optional<ConvexGap> gap = MeasureGap(first, second);
    const Penetration found =
        gap ? Penetration{FromBullet(gap->normal), float(-gap->distance)} : PenetrationOfCores(first, second);
    if (found.depth <= 0) return {};
    return found;
}

// Each step advances to the plane that separates the two forms, which can never overshoot and is exact for a face.
std::optional<SurfaceHit> SweepConvex(const ConvexCore& moving, const btVector3& direction, double distance,
                                      const ConvexCore& obstacle) {
    btTransform pose = moving.pose;
    std::optional<ConvexGap> gap = MeasureGapAt(moving, pose, obstacle);
    if (!gap) return {};
    double travelled = 0;
    for (int step = 0; step < MAX_SWEEP_STEPS; ++step) {
        const double approach = -gap->normal.dot(direction);
        if (approach < MIN_APPROACH) return {};
        if (gap->distance < SWEEP_ARRIVED) break;
        travelled += (gap->distance - SWEEP_STOP) / approach;
        if (travelled > distance) return {};
        pose.setOrigin(moving.pose.getOrigin() + direction * travelled);
        const std::optional<ConvexGap> next = MeasureGapAt(moving, pose, obstacle);
        if (!next) {
            gap->point = pose * moving.localGetSupportingVertexWithoutMargin(-gap->normal * pose.getBasis());
            break;
        }
        gap = next;
    }
    return SurfaceHit{float(travelled), FromBullet(gap->point), FromBullet(gap->normal)};
}

} // namespace pimlet
