/*
 * Exercises the decorator's rules as plain values, without an engine or a scene: the draft's undo
 * history, the lane kept free at a door, the steps of scaling and the limits of the orbiting
 * camera. The expected numbers follow from ROOM and the small boxes given here.
 */
#include <gmock/gmock.h>

#include "decorator/rules/doorway_lane.h"
#include "decorator/rules/layout_draft.h"
#include "decorator/rules/orbit_view.h"
#include "decorator/rules/size_steps.h"

namespace pimlet {
namespace {

using testing::ElementsAre;

const FurnitureItem A{1}, B{2}, C{3};
const Bounds ROOM{{-4, 0, -3}, {4, 3, 3}};

// The predicate says which ids are known: those below 100. An item with id 200 is therefore
// dropped from the draft.
LayoutDraft DraftOf(FurnitureLayout items) {
    return {{std::move(items), {}}, [](int16_t id) { return id < 100; }};
}

TEST(LayoutDraft, UndoTakesBackFiftyOfFiftyOneChanges) {
    LayoutDraft draft = DraftOf({});
    for (int i = 0; i < 50; ++i) draft.Put(A);
    // The 51st change. The history holds 50, so the first Put can no longer be undone and one A
    // remains.
    draft.SetFinish({2, 3});
    int undone = 0;
    while (draft.Undo()) ++undone;
    EXPECT_EQ(undone, 50);
    EXPECT_THAT(draft.Items(), ElementsAre(A));

    while (draft.Redo()) --undone;
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(draft.WorkingFinish(), (RoomFinishes{2, 3}));

    draft.Undo();
    // A new change after an undo discards what could have been redone.
    draft.Put(B);
    EXPECT_FALSE(draft.CanRedo());
}

TEST(LayoutDraft, APickedPieceKeepsItsPlaceInTheList) {
    LayoutDraft draft = DraftOf({A, B, C});
    draft.PickUp(1);
    EXPECT_TRUE(draft.HasUnsavedChanges());
    EXPECT_THAT(draft.GetCommittedLayout(), ElementsAre(A, B, C));
    // Putting the same piece back where it was leaves no undo step.
    draft.Put(B);
    EXPECT_FALSE(draft.CanUndo() || draft.HasUnsavedChanges());

    const FurnitureItem moved{2, 50};
    draft.PickUp(1);
    draft.Put(moved);
    draft.Delete(1);
    EXPECT_THAT(draft.Items(), ElementsAre(A, C));
    draft.Undo();
    EXPECT_THAT(draft.Items(), ElementsAre(A, moved, C));
}

TEST(LayoutDraft, OnlyRealChangesCount) {
    LayoutDraft draft = DraftOf({A, B});
    draft.PickUp(0);
    draft.Replace({{A, B}, {}});
    draft.SetFinish({});
    EXPECT_FALSE(draft.CanUndo() || draft.HasUnsavedChanges());

    const LayoutDraft withUnknown = DraftOf({A, FurnitureItem{200}});
    EXPECT_THAT(withUnknown.Items(), ElementsAre(A));
    // Dropping the unknown item already makes the draft differ from what was saved.
    EXPECT_TRUE(withUnknown.HasUnsavedChanges());
}

TEST(DoorwayLane, RunsFromTheWallPastTheArrivalAndLetsRugsLie) {
    const DoorwayLane::Spot arrival{{0, 0, -1.5f}}, door{{0, 0, -3}}, farDoor{{3.5f, 0, -3}};
    const auto lane = DoorwayLane::Leading(arrival, std::vector{farDoor, door}, ROOM);
    // The lane starts at the wall, z -3, and ends at -1.1, which is 0.4 past the arrival at -1.5.
    EXPECT_NEAR(lane.Center.z - lane.HalfLength, -3, 1e-4);
    EXPECT_NEAR(lane.Center.z + lane.HalfLength, -1.1, 1e-4);
    // The only door is 3.5 to the side, so the lane is centred on the arrival itself.
    EXPECT_NEAR(DoorwayLane::Leading(arrival, std::vector{farDoor}, ROOM).Center.z, -1.5, 1e-4);

    const PieceBox crate{{0, 0.5f, 0}, {1, 1, 1}}, rug{{}, {1, 0.05f, 1}};
    EXPECT_TRUE(lane.IsBlockedBy(crate, {1, 0, -2}, 0));
    // The crate's near side is now 0.55 from the lane's middle, against 0.5 above, and that clears
    // it.
    EXPECT_FALSE(lane.IsBlockedBy(crate, {1.05f, 0, -2}, 0));
    // Turned by 45 degrees, the crate reaches 0.71 from its centre, so a corner comes within 0.49
    // of the middle.
    EXPECT_TRUE(lane.IsBlockedBy(crate, {1.2f, 0, -2}, 45));
    // The upright bounds of the turned crate overlap the lane's end, but the crate itself does
    // not, so the test must use its real outline.
    EXPECT_FALSE(lane.IsBlockedBy(crate, {1, 0, -0.65f}, 45));
    EXPECT_FALSE(lane.IsBlockedBy(rug, {0, 0, -2}, 0));
}

TEST(SizeSteps, LandOnFivePercent) {
    for (const auto& [from, direction, to] :
         {std::tuple{1.0f, 1, 1.05f}, {1.0f, -1, 0.95f}, {0.97f, 1, 1.0f}, {0.97f, -1, 0.95f}, {1.15f, 1, 1.2f}}) {
        EXPECT_NEAR(SizeSteps::Next(from, direction), to, 1e-5) << from;
    }
    // 1.75 is refused and 1.7 is the next step down.
    EXPECT_NEAR(SizeSteps::CutBack(1, 3, [](float scale) { return scale < 1.74f; }), 1.7, 1e-5);
    // When nothing fits, the starting scale comes back unchanged, even off the steps.
    EXPECT_EQ(SizeSteps::CutBack(1.12f, 1.15f, [](float) { return false; }), 1.12f);
}

TEST(OrbitView, KeepsWithinItsLimits) {
    OrbitView view(ROOM);
    view.Turn(-30, -200);
    // Yaw wraps round, so -30 reads as 330, while pitch stops at its lower limit.
    EXPECT_EQ(view.Yaw(), 330);
    EXPECT_EQ(view.Pitch(), 10);
    view.ToggleTopView();
    EXPECT_EQ(view.Pitch(), 85);
    view.ToggleTopView();
    EXPECT_EQ(view.Pitch(), 10);

    view.Focus({50, 50, 0});
    EXPECT_EQ(view.Distance(), 4);
    // The focus is held to 2 beyond the room's side at x 4 and 1 above its top at y 3.
    EXPECT_NEAR(glm::distance(view.Position(), Vec3{6, 4, 0}), 4, 1e-4);
    view.Zoom(0.5f);
    // Focusing does not move the camera back out when it is already nearer than 4.
    view.Focus({});
    EXPECT_EQ(view.Distance(), 2);
}

TEST(OrbitView, StandsBackInAWindowNarrowerThanTallSoThatTheRoomsSidesShow) {
    OrbitView wide(ROOM), square(ROOM, 1), portrait(ROOM, 9.0f / 16);
    EXPECT_EQ(square.Distance(), wide.Distance());
    // Below a square window the distance grows by the inverse of the aspect, here 16/9.
    EXPECT_NEAR(portrait.Distance(), wide.Distance() * 16 / 9, 1e-4);
    for (int i = 0; i < 20; ++i) portrait.Zoom(2);
    EXPECT_NEAR(portrait.Distance(), 14.0f * 16 / 9, 1e-3) << "zooming out reaches as far";

    portrait.SetAspect(OrbitView::WIDE_ASPECT);
    portrait.ResetView();
    EXPECT_EQ(portrait.Distance(), wide.Distance());
}

} // namespace
} // namespace pimlet
