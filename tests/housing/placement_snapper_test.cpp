/*
 * Checks which moves PlacementSnapper offers for a held rectangle, and in what order: each test
 * sets walls, neighbours or a grid, calls Solve and reads the candidates for the two axes.
 */
#include "housing/snapping/placement_snapper.h"

#include <gmock/gmock.h>

namespace pimlet {
namespace {

using namespace testing;

// Centre and half sizes, so it reaches from -0.5 to 0.5 on both axes.
const SnapRect HELD(0, 0, 0.5f, 0.5f);

auto Snap(SnapKind kind, float shift) {
    return AllOf(Field(&SnapCandidate::Kind, kind), Field(&SnapCandidate::Shift, FloatNear(shift, 1e-5f)));
}

// Ends every list of candidates expected here: staying put remains a choice.
const auto NO_SNAP = Snap(SnapKind::None, 0);

TEST(PlacementSnapper, TheSnapOnShowHoldsFartherAndRanksFirst) {
    PlacementSnapper snapper;
    snapper.WallMinA = 0.15f;
    snapper.WallMaxA = 0.1f;
    snapper.Solve(HELD);
    EXPECT_THAT(snapper.CandidatesA, ElementsAre(Snap(SnapKind::Wall, 0.1f), NO_SNAP));
    EXPECT_THAT(snapper.CandidatesB, ElementsAre(NO_SNAP));

    // The wall lies at 0 - 0.5 - 0.15 = -0.65. Being sticky, it is taken from 0.15 away, which was
    // too far before, and comes ahead of the nearer wall.
    snapper.StickyA = {.Kind = SnapKind::Wall, .Line = -0.65f};
    snapper.Solve(HELD);
    EXPECT_THAT(snapper.CandidatesA, ElementsAre(Snap(SnapKind::Wall, -0.15f), Snap(SnapKind::Wall, 0.1f), NO_SNAP));

    // WallMinA is a distance, so moving the piece moves the wall's line to -0.62.
    snapper.Solve(SnapRect(0.03f, 0, 0.5f, 0.5f));
    EXPECT_THAT(snapper.CandidatesA, ElementsAre(Snap(SnapKind::Wall, 0.1f), NO_SNAP)) << "another line is not sticky";
}

TEST(PlacementSnapper, NeighboursOfferFlushAcrossAndAlignmentAlong) {
    PlacementSnapper snapper;
    snapper.Neighbors = {{SnapRect(1.1f, 0.05f, 0.5f, 0.5f), true, true, true}};
    // On A the gap is 1.1 - 0.5 - 0.5 = 0.1. On B the sizes match, so both edges and the centre
    // ask for the same 0.05.
    snapper.Solve(HELD);
    EXPECT_THAT(snapper.CandidatesA, ElementsAre(Snap(SnapKind::Flush, 0.1f), NO_SNAP));
    EXPECT_THAT(snapper.CandidatesB, ElementsAre(Snap(SnapKind::Align, 0.05f), NO_SNAP)) << "three equal moves are one";
    EXPECT_FLOAT_EQ(snapper.CandidatesB[0].SpanMax, 1.6f);

    // The first overlaps the held piece by only 0.005 on B, and the second leaves a gap of 1.1 on
    // A.
    for (const SnapRect& other : {SnapRect(1.1f, 0.995f, 0.5f, 0.5f), SnapRect(2.1f, 0.05f, 0.5f, 0.5f)}) {
        snapper.Neighbors[0].Rect = other;
        snapper.Solve(HELD);
        EXPECT_THAT(snapper.CandidatesA, ElementsAre(NO_SNAP));
        EXPECT_THAT(snapper.CandidatesB, ElementsAre(NO_SNAP));
    }
}

TEST(PlacementSnapper, WallsBeatCentringWhichBeatsTheGrid) {
    PlacementSnapper snapper;
    snapper.GridStep = 0.5f;
    snapper.CenterBetweenWallsA = true;
    snapper.WallMinA = 0.11f;
    snapper.WallMaxA = 0.13f;
    // Centring takes (0.13 - 0.11) / 2 = 0.01. It is the shorter move and still comes second, so
    // kind ranks before distance. The wall at 0.13 is out of reach.
    snapper.Solve(SnapRect(1, 0, 0.25f, 0.25f));
    EXPECT_THAT(snapper.CandidatesA,
                ElementsAre(Snap(SnapKind::Wall, -0.11f), Snap(SnapKind::Center, 0.01f), Field(&SnapCandidate::Line, 1),
                            Field(&SnapCandidate::Line, 1), NO_SNAP));
}

} // namespace

} // namespace pimlet
