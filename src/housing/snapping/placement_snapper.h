// Works out where a held piece wants to jump to: onto a wall, flush with a neighbour, in line with one, or onto the
// grid. It works in the two axes A and B of whatever plane the piece moves in, and knows nothing of the scene.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace pimlet {

struct SnapRect {
    SnapRect() = default;
    SnapRect(float centerA, float centerB, float halfA, float halfB)
        : MinA(centerA - halfA), MaxA(centerA + halfA), MinB(centerB - halfB), MaxB(centerB + halfB) {}

    // The larger of the separations along the two axes; 0 when they touch or overlap.
    static float Gap(const SnapRect& a, const SnapRect& b);

    float CenterA() const { return (MinA + MaxA) / 2; }
    float CenterB() const { return (MinB + MaxB) / 2; }

    float MinA = 0, MaxA = 0, MinB = 0, MaxB = 0;
};

enum class SnapKind : uint8_t { None, Grid, Align, Center, Flush, Wall };

// One possible move along one axis.
struct SnapCandidate {
    bool IsSameSnap(const SnapCandidate& other) const;

    float Shift = 0;
    SnapKind Kind = SnapKind::None;
    // The guide that shows it: where it lies on this axis, and how far it runs along the other.
    float Line = 0;
    float SpanMin = 0;
    float SpanMax = 0;
    // It repeats the snap that is shown now, and so holds on a little longer.
    bool Sticky = false;
};

struct SnapNeighbor {
    SnapRect Rect;
    bool Flush = false;
    bool AlignA = false;
    bool AlignB = false;
};

// For each move of the pointer: Reset, fill in the surroundings, Solve, and read the candidates.
class PlacementSnapper {
public:
    static constexpr float SAME_SHIFT = 0.001f;
    static constexpr float NO_WALL = std::numeric_limits<float>::infinity();

    void Reset();
    void Solve(const SnapRect& held);

    // Tuning, in metres and factors. Reset leaves it alone.
    float Radius = 0.12f;
    float AlignRadiusFactor = 0.5f;
    float StickyFactor = 1.5f;
    float StickyMaxExtra = 0.05f;
    float AlignRange = 1;
    float FlushOverlap = 0.01f;
    float GridStep = 0; // 0 is no grid

    // The surroundings. A wall is given by its distance from the held rectangle's edge.
    SnapCandidate StickyA, StickyB;
    float WallMinA = NO_WALL, WallMaxA = NO_WALL, WallMinB = NO_WALL, WallMaxB = NO_WALL;
    bool CenterBetweenWallsA = false;
    std::vector<SnapNeighbor> Neighbors;

    // Best first. The last is always of kind None, and stands for not snapping.
    std::vector<SnapCandidate> CandidatesA, CandidatesB;

private:
    class AxisSolver;
};

} // namespace pimlet
