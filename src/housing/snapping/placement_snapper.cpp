/*
 * Collects, for each axis on its own, the shifts that would bring the held rectangle onto a wall,
 * a neighbour's edge or centre line, or a grid line. Solve runs one AxisSolver for A and one for
 * B; each clears its candidate list, fills it from the surroundings set on the snapper, and hands
 * it to Rank for sorting. Wall, neighbour and centre shifts are dropped when out of reach, while
 * grid shifts are always kept. Reset must come before the surroundings are filled in, because it
 * clears them.
 */
#include "housing/snapping/placement_snapper.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace pimlet {
namespace {

struct Interval {
    float Center() const { return (min + max) / 2; }
    Interval Union(Interval other) const { return {std::min(min, other.min), std::max(max, other.max)}; }

    float min, max;
};

int KindRank(SnapKind kind) {
    switch (kind) {
        case SnapKind::Wall:
        case SnapKind::Flush: return 3;
        case SnapKind::Align:
        case SnapKind::Center: return 2;
        case SnapKind::Grid: return 1;
        case SnapKind::None: break;
    }
    return 0;
}

// The kind decides first, so a wall 0.10 away beats an alignment 0.01 away; then the sticky
// candidate wins, then the smallest shift. The rank is negated and Sticky inverted because the
// sort is ascending.
void Rank(std::vector<SnapCandidate>& candidates) {
    std::ranges::sort(candidates, {}, [](const SnapCandidate& candidate) {
        return std::tuple(-KindRank(candidate.Kind), !candidate.Sticky, std::abs(candidate.Shift));
    });
    // Goes from the back, so that of two nearly equal shifts the better-ranked one stays and an
    // erase doesn't disturb the indexes still to visit. With Wall at 0.0500 and Grid at 0.0504,
    // the grid entry goes.
    for (auto i = std::ssize(candidates) - 1; i > 0; --i) {
        const auto doesTheSame = [&](const SnapCandidate& better) {
            return std::abs(better.Shift - candidates[i].Shift) < PlacementSnapper::SAME_SHIFT;
        };
        if (std::any_of(candidates.begin(), candidates.begin() + i, doesTheSame))
            candidates.erase(candidates.begin() + i);
    }
    // The None entry is added after the duplicates are gone; otherwise a real candidate with a
    // shift of 0 would swallow it.
    candidates.emplace_back();
}

} // namespace

// Both axes follow the same rules, with "along" and "across" swapped.
class PlacementSnapper::AxisSolver {
public:
    AxisSolver(PlacementSnapper& snapper, const SnapRect& held, bool isA)
        : m_snapper(snapper), m_held(held), m_isA(isA), m_candidates(isA ? snapper.CandidatesA : snapper.CandidatesB) {}

    void Solve() {
        m_candidates.clear();
        AddWalls();
        for (const SnapNeighbor& neighbor : m_snapper.Neighbors) {
            if (neighbor.Flush) AddFlush(neighbor.Rect);
            if (m_isA ? neighbor.AlignA : neighbor.AlignB) AddAligned(neighbor.Rect);
        }
        if (m_snapper.GridStep > 0) AddGrid();
        Rank(m_candidates);
    }

private:
    Interval Along(const SnapRect& r) const { return m_isA ? Interval{r.MinA, r.MaxA} : Interval{r.MinB, r.MaxB}; }
    Interval Across(const SnapRect& r) const { return m_isA ? Interval{r.MinB, r.MaxB} : Interval{r.MinA, r.MaxA}; }

    void AddWalls() {
        const float before = m_isA ? m_snapper.WallMinA : m_snapper.WallMinB;
        const float after = m_isA ? m_snapper.WallMaxA : m_snapper.WallMaxB;
        const Interval held = Along(m_held);
        // Walls are distances, not positions: a piece from 2 to 3 with 0.1 free before it gets a
        // shift of -0.1 and a guide at 1.9.
        AddWithin(SnapKind::Wall, -before, held.min - before, Across(m_held));
        AddWithin(SnapKind::Wall, after, held.max + after, Across(m_held));
        if (m_isA && m_snapper.CenterBetweenWallsA) {
            // Evens out the two gaps: 0.3 before and 0.5 after give a shift of 0.1, which leaves
            // 0.4 on both sides.
            const float shift = (after - before) / 2;
            AddWithin(SnapKind::Center, shift, held.Center() + shift, Across(m_held));
        }
    }

    void AddFlush(const SnapRect& other) {
        const float overlap = m_snapper.FlushOverlap;
        // The two must overlap by more than FlushOverlap on the other axis, so pieces that would
        // only meet at a corner don't snap flush.
        if (Across(m_held).min >= Across(other).max - overlap || Across(m_held).max <= Across(other).min + overlap)
            return;
        AddBeside(other, SnapKind::Flush, Along(m_held).max, Along(other).min);
        AddBeside(other, SnapKind::Flush, Along(m_held).min, Along(other).max);
    }

    void AddAligned(const SnapRect& other) {
        if (!(SnapRect::Gap(m_held, other) <= m_snapper.AlignRange)) return;
        AddBeside(other, SnapKind::Align, Along(m_held).min, Along(other).min);
        AddBeside(other, SnapKind::Align, Along(m_held).max, Along(other).max);
        AddBeside(other, SnapKind::Align, Along(m_held).Center(), Along(other).Center());
    }

    void AddGrid() {
        // Either edge may land on a line: with a step of 0.5, an edge at 1.2 goes to 1.0 with a
        // shift of -0.2. These bypass AddWithin, so they have no reach limit and are never sticky.
        for (const float edge : {Along(m_held).min, Along(m_held).max}) {
            const float line = m_snapper.GridStep * std::nearbyint(edge / m_snapper.GridStep);
            m_candidates.push_back({line - edge, SnapKind::Grid, line, Across(m_held).min, Across(m_held).max});
        }
    }

    void AddBeside(const SnapRect& other, SnapKind kind, float from, float line) {
        AddWithin(kind, line - from, line, Across(m_held).Union(Across(other)));
    }

    void AddWithin(SnapKind kind, float shift, float line, Interval span) {
        // NO_WALL is infinite, so a missing wall gives an infinite shift, and centering between
        // two missing walls gives NaN. Both end here.
        if (!std::isfinite(shift)) return;
        SnapCandidate candidate{shift, kind, line, span.min, span.max};
        candidate.Sticky = candidate.IsSameSnap(m_isA ? m_snapper.StickyA : m_snapper.StickyB);

        float reach = m_snapper.Radius;
        if (kind == SnapKind::Align || kind == SnapKind::Center) reach *= m_snapper.AlignRadiusFactor;
        // With the default tuning a sticky wall reaches 0.12 + 0.05 = 0.17, as the extra 0.06 is
        // capped; a sticky alignment reaches 0.06 + 0.03 = 0.09.
        if (candidate.Sticky) reach += std::min(reach * (m_snapper.StickyFactor - 1), m_snapper.StickyMaxExtra);
        if (std::abs(shift) <= reach) m_candidates.push_back(candidate);
    }

    const PlacementSnapper& m_snapper;
    const SnapRect& m_held;
    bool m_isA;
    std::vector<SnapCandidate>& m_candidates;
};

float SnapRect::Gap(const SnapRect& a, const SnapRect& b) {
    return std::max({0.0f, a.MinA - b.MaxA, b.MinA - a.MaxA, a.MinB - b.MaxB, b.MinB - a.MaxB});
}

// Compares the guide line and not the shift, because the shift changes with every movement of the
// piece while the line stays where it is.
bool SnapCandidate::IsSameSnap(const SnapCandidate& other) const {
    return Kind == other.Kind && std::abs(Line - other.Line) < PlacementSnapper::SAME_SHIFT;
}

void PlacementSnapper::Reset() {
    Neighbors.clear();
    StickyA = StickyB = {};
    CenterBetweenWallsA = false;
    WallMinA = WallMaxA = WallMinB = WallMaxB = NO_WALL;
}

void PlacementSnapper::Solve(const SnapRect& held) {
    AxisSolver(*this, held, true).Solve();
    AxisSolver(*this, held, false).Solve();
}

} // namespace pimlet
