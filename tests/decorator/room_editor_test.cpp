/*
 * Plays the room editor as a pointer would: a piece is selected or picked up, its ghost follows
 * rays into the room, and it is placed, nudged, turned or resized. The fixture ties one draft,
 * editor, resizer, camera and culling to a house built from ROOM. Furnish writes straight to the
 * draft, while Try and Move go through the editor and return where the ghost ended up. Tests then
 * read the held piece for its snap and blockage, or the draft for what was stored.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "decorator/placement/poster_resizer.h"
#include "decorator/view/view_culling.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

// 8 by 8 metres, with a pillar on its east wall. It stands far away and turned, as only the room's own space counts.
constexpr std::string_view ROOM = R"(
- at: [100, 20, -50]
  turn: 70
  components: {HouseInterior: {center: [0, 1.9, 0], size: [8, 3.8, 8], arrivalPoint: Arrival, maxItems: 4, open: true}}
  children:
    - {name: Arrival, at: [0, 0, -3]}
    - name: Shell
      children:
        - {name: Floor, use: RoomFloor}
        - {name: Ceiling, use: RoomCeiling}
        - {name: North, use: RoomWall, at: [0, 0, 4], turn: -90}
        - {name: East, use: RoomWall, at: [4, 0, 0]}
        - {name: West, use: RoomWall, at: [-4, 0, 0], turn: 180}
        - {name: South, use: RoomWall, at: [0, 0, -4], turn: 90}
        - {name: Pillar, at: [3.5, 1.9, 0], collider: {box: [1, 3.8, 2]}})";

// The key must exist in the database, as the result of the lookup is used without a check.
int16_t IdOf(std::string_view key) {
    return FurnitureDatabase::Instance()->TryGetByKey(key)->Id;
}

MATCHER_P3(IsAt, x, y, z, "") {
    *result_listener << fmt::format("{} {} {}", arg.x, arg.y, arg.z);
    // Allows 6 mm, enough for positions that are stored rounded but less than one nudge of 2 cm.
    return glm::distance(arg, Vec3(x, y, z)) < 0.006f;
}

class RoomEditorTest : public testing::Test {
protected:
    RoomEditorTest() {
        m_editor.Sight = {m_view.Position(), m_view.Rotation(), OrbitView::VIEW_FOV};
        m_culling.Update(m_view);
    }

    void Furnish(std::string_view key, Vec3 at, float yaw = 0, float scale = 1) {
        m_draft.Put(FurnitureItem::Create(IdOf(key), at, yaw, 0, scale));
    }
    RoomPointer At(Vec3 point) const {
        return {Vec2(point.x, point.y + point.z) * 100.0f, {m_view.Position(), Normalized(point - m_view.Position())}};
    }
    // Where the ghost goes.
    Vec3 Move(Vec3 point) {
        m_editor.UpdateGhost(At(point));
        // Throws when there is no ghost, so a test that expects none calls UpdateGhost itself.
        return Held().ghost.value().position;
    }
    Vec3 Try(std::string_view key, Vec3 point) {
        m_editor.Select(IdOf(key));
        return Move(point);
    }
    const HeldPiece& Held() const { return m_editor.Held().value(); }
    BlockReason Reason() const { return Held().blockage.reason; }
    static bool IsDrawn(std::string_view name) { return !Scene::FindObject(name)->Get<Renderer>()->IsDrawingOff(); }

    // The order of these members matters: each is built from ones above it, and they are destroyed
    // in reverse.
    TestEngine m_engine{GameInstallers(), {}};
    HouseInterior& m_interior = *m_engine.Build(ROOM).Get<HouseInterior>();
    OrbitView m_view{m_interior.LocalBounds()};
    ViewCulling m_culling{m_interior};
    LayoutDraft m_draft{{}, [](int16_t) { return true; }};
    RoomEditor m_editor{m_interior, m_draft, [this](auto& object) { return m_culling.IsInHiddenPiece(object); }};
    PosterResizer m_resizer{m_editor, true};
};

TEST_F(RoomEditorTest, SmallThingsGoOnTablesAndChairsTuckUnderThem) {
    Furnish("dining_table", {0, 0, 1});
    EXPECT_THAT(Try("table_lamp", {0.4f, 0.78f, 0.8f}), IsAt(0.4, 0.78, 0.8));
    ASSERT_TRUE(m_editor.Place());
    // Pointed at the same height as the lamp, but a seat goes to the floor, where the table, piece
    // 0, blocks it.
    EXPECT_EQ(Try("toadstool_seat", {-0.4f, 0.78f, 0.8f}).y, 0);
    EXPECT_EQ(Held().blockage, (Blockage{BlockReason::Piece, 0}));

    m_editor.Sight.freePlacement = true;
    Try("wooden_chair", {0, 0, 0.6f});
    EXPECT_EQ(Reason(), BlockReason::None);
    Move({0, 0, 0.85f});
    EXPECT_EQ(Reason(), BlockReason::Piece) << "its back is in the table's top";
}

TEST_F(RoomEditorTest, TheMagnetPullsFlushOnlyWhatIsParallel) {
    Furnish("dining_table", {0, 0, 1});
    // The table's near edge is at z 0.5, so the chair touches it when its centre is half its own
    // depth before that.
    const float flush = 0.5f - m_editor.Room().Kind(IdOf("wooden_chair"))->box->size.z / 2;
    EXPECT_NEAR(Try("wooden_chair", {0.3f, 0, flush - 0.1f}).z, flush, 0.02);
    EXPECT_EQ(Held().snap.b.Kind, SnapKind::Flush);

    // A nudge starts from the snapped place, and does not fall back onto the line.
    const Vec3 snapped = Held().ghost->position;
    m_editor.Nudge({0, -1});
    // The pointer is back at the same spot, yet the ghost stays 2 cm off the line.
    EXPECT_THAT(Move({0.3f, 0, flush - 0.1f}), IsAt(snapped.x, 0, snapped.z - 0.02f));

    // One step is 45 degrees, after which no side is parallel to the table's.
    m_editor.Rotate(1);
    Move({0.3f, 0, flush - 0.2f});
    EXPECT_EQ(Held().snap.b.Kind, SnapKind::None);
}

TEST_F(RoomEditorTest, WallsStopAPiece) {
    const Vec3 half = m_editor.Room().Kind(IdOf("dining_table"))->box->size / 2.0f;
    // Pointed at outside the room, the table stops in the corner, half its size from either wall.
    EXPECT_THAT(Try("dining_table", {-9, 0, 9}), IsAt(half.x - 4, 0, 4 - half.z));
    const Vec3 grip = Held().grip.offset;
    m_editor.Nudge({-1, 0});
    // A nudge into the wall must not build up in the grip, or the nudge back would first have to
    // use it up. It moves the piece 2 cm at once, from -4 to -3.98.
    EXPECT_EQ(Held().grip.offset, grip);
    m_editor.Nudge({1, 0});
    EXPECT_THAT(Held().ghost->position, IsAt(half.x - 3.98f, 0, 4 - half.z));

    // The pillar is 1 wide around x 3.5, so its face is at x 3.
    EXPECT_THAT(Try("dining_table", {2.5f, 0, 0}), IsAt(3 - half.x, 0, 0));
    const Vec3 beside = Try("wardrobe", {1, 0, 0});
    EXPECT_EQ(Move({3.1f, 0, 0}), beside) << "too deep in the pillar, so it stays";

    m_editor.UpdateGhost(At({0, 20, 0}));
    EXPECT_FALSE(Held().ghost);
    EXPECT_FALSE(m_editor.Place());
}

TEST_F(RoomEditorTest, APickedPieceRestsUntilThePointerLeavesAndTurnsAboutTheGrip) {
    Furnish("dining_table", {0, 0, 1});
    ASSERT_TRUE(m_editor.TryPickUp(At({0.5f, 0.78f, 1})));
    // The pointer has moved by 5 cm, too little for the piece to leave its place.
    EXPECT_THAT(Move({0.55f, 0.78f, 1}), IsAt(0, 0, 1));
    EXPECT_THAT(Move({-0.5f, 0.78f, 1}), IsAt(-1, 0, 1));
    m_editor.Rotate(1);
    m_editor.Rotate(1);
    // Two steps make 90 degrees about the grip at (-0.5, 1): the centre was 0.5 to its west and is
    // now 0.5 along z.
    EXPECT_THAT(Held().ghost->position, IsAt(-0.5, 0, 1.5));

    // The first undo takes back the move in progress, the second the Furnish that put the table
    // there.
    m_editor.Undo();
    EXPECT_THAT(m_draft.Items().at(0).LocalPosition(), IsAt(0, 0, 1));
    m_editor.Undo();
    EXPECT_TRUE(m_draft.Items().empty());
}

TEST_F(RoomEditorTest, KeepingOneInHandEndsWhenTheHouseIsFull) {
    Try("cactus", {-2, 0, 0});
    for (int i = 0; i < 4; ++i) {
        Move({-2, 0, static_cast<float>(i)});
        ASSERT_TRUE(m_editor.Place(true));
    }
    // ROOM sets maxItems to 4, so after the fourth there is no further one to hold.
    EXPECT_FALSE(m_editor.Held());

    m_editor.CopyPieceAt(At({-2, 0.1f, 0}));
    Move({1, 0, 1});
    EXPECT_FALSE(m_editor.Place());
    // The place itself is fine; it is the number of items that prevents placing.
    EXPECT_TRUE(Held().HeldFits());
}

TEST_F(RoomEditorTest, WallPiecesKeepToTheirWall) {
    Furnish("wall_shelf", {-2, 2, 4}, 180);
    Furnish("daisy_poster", {2, 2, 4}, 180);
    EXPECT_NEAR(Try("sunset_poster", {0, 0, 3}).z, 4, 0.001) << "the wall that the camera faces";
    Move({-2, 2.1f, 4});
    EXPECT_EQ(Reason(), BlockReason::None) << "a poster may hang behind a shelf";
    Move({2.1f, 2, 4});
    // Two posters may not overlap; piece 1 is the daisy poster.
    EXPECT_EQ(Held().blockage, (Blockage{BlockReason::Piece, 1}));
    EXPECT_THAT(Move({0.06f, 1.2f, 4}), IsAt(0, 1.2, 4)) << "the middle of the wall";

    // The centre stops 0.3 from the side wall and 0.45 below the ceiling at 3.8, half the poster's
    // size.
    EXPECT_THAT(Move({3.9f, 3.7f, 4}), IsAt(3.7, 3.35, 4)) << "the top corner";

    Move({-4, 2, 1});
    // This aims at the floor near the west wall, and the poster stays on that wall.
    EXPECT_NEAR(Move({-3.5f, 0, 1}).x, -4, 0.001);
    EXPECT_NEAR(Held().ghost->yaw, 90, 0.1);
}

TEST_F(RoomEditorTest, APosterInHandGrowsByStepsAndCatchesItsNeighboursHeight) {
    Furnish("daisy_poster", {2, 2, 4}, 180, 1.12f);
    Try("sunset_poster", {0.9f, 2, 4});
    std::vector<int> percents;
    for (int i = 0; i < 4; ++i) {
        m_resizer.StepHeldScale(1);
        percents.push_back(RoundToInt(Held().scale * 100));
        EXPECT_EQ(m_resizer.Note() == SizeNote::Match, percents.back() == 112);
    }
    // The neighbour's 112 comes between the steps 110 and 115 and is stopped at on the way; the
    // next step returns to the usual ones.
    EXPECT_THAT(percents, testing::ElementsAre(105, 110, 112, 115));

    m_editor.Sight.freePlacement = true;
    Move({1.3f, 2, 4});
    m_resizer.ResizeHeld(3);
    EXPECT_EQ(m_resizer.Note(), SizeNote::NoRoom);
    EXPECT_NEAR(Held().scale, 2, 0.001);
    m_resizer.ResizeHeld(0);
    EXPECT_EQ(m_resizer.Note(), SizeNote::Smallest);
    m_editor.Place();
    // The draft stores whole percents, so a held scale of 0.3 becomes 30.
    EXPECT_EQ(m_draft.Items().back().Scale, 30);

    Try("wall_shelf", {-2, 2, 4});
    m_resizer.StepHeldScale(1);
    // A shelf cannot be resized, so the step leaves it as it was.
    EXPECT_EQ(Held().scale, 1);
}

TEST_F(RoomEditorTest, ADraggedCornerPinsTheOppositeOneAndStopsAtTheCeiling) {
    Furnish("daisy_poster", {0, 2.5f, 4}, 180);
    const int topLeft = 3; // as seen from the room
    m_resizer.BeginHandleResize(*m_editor.Room().Piece(0), topLeft);
    m_resizer.UpdateHandleResize(At({-3, 3.7f, 4}).ray);
    EXPECT_EQ(m_resizer.Note(), SizeNote::NoRoom);
    m_resizer.EndHandleResize();
    EXPECT_EQ(m_draft.Items().at(0).Scale, 195);
    // The bottom right corner stays put: a poster 0.6 wide that grows by 95 percent moves its
    // centre by half the gain, 0.285.
    EXPECT_THAT(m_draft.Items().at(0).LocalPosition(), IsAt(-0.285, 2.93, 4));

    // The second press of a double click.
    m_resizer.BeginHandleResize(*m_editor.Room().Piece(0), topLeft);
    EXPECT_FALSE(m_editor.Held());
    EXPECT_EQ(m_draft.Items().at(0).Scale, FurnitureItem::SCALE_AS_BUILT);
}

TEST_F(RoomEditorTest, TheHandleOfAPosterThatHasJustGoneTakesNothing) {
    Furnish("daisy_poster", {0, 2.5f, 4}, 180);
    Furnish("sofa", {0, 0, 1});
    // A copy, so it outlives the deletion and describes a poster that is no longer in the list.
    const PlacedPiece poster = *m_editor.Room().Piece(0);
    // First the sofa has its place in the list, and then nothing has.
    for (int i = 0; i < 2; ++i) {
        m_draft.Delete(0);
        m_resizer.BeginHandleResize(poster, i);
        EXPECT_FALSE(m_editor.Held());
    }
}

TEST_F(RoomEditorTest, NothingHangsOnWhatIsSeenThroughAnArchway) {
    Scene::FindObject("North")->SetActive(false);
    // The jamb's front is at z 4, where the wall's face was, and its side at x 1.5 lies beyond
    // that line. Keep::LocalPose makes its numbers count in the room's space.
    m_engine.Build("- {name: Jamb, at: [2, 1.9, 4.5], collider: {box: [1, 3.8, 1]}}")
        .SetParent(&m_interior.Object(), Keep::LocalPose);
    m_editor.Select(IdOf("daisy_poster"));
    m_editor.UpdateGhost(At({1.5f, 2, 4.5f}));
    EXPECT_EQ(Reason(), BlockReason::NoWall);
    // On the front, in line with the room's edge, the same poster may hang.
    EXPECT_THAT(Move({2, 2, 4}), IsAt(2, 2, 4));
}

TEST_F(RoomEditorTest, WhatIsBetweenCameraAndRoomIsHiddenAndCannotBeHit) {
    Furnish("daisy_poster", {0, 2, -4});
    // The poster was added after the fixture's first Update, so the culling has to be told before
    // it can hide it with its wall.
    m_culling.MarkFurnitureChanged();
    m_culling.Update(m_view);
    EXPECT_FALSE(IsDrawn("South") || IsDrawn("Ceiling") || IsDrawn("DaisyPoster"));
    EXPECT_TRUE(IsDrawn("North") && IsDrawn("East") && IsDrawn("Floor"));
    EXPECT_FALSE(m_editor.TryPickUp(At({0, 2, -3.98f})));

    // Turns the camera to the opposite side and lowers it, so the north wall is now in the way and
    // the ceiling no longer is.
    m_view.Turn(180, -45);
    m_culling.Update(m_view);
    EXPECT_TRUE(IsDrawn("South") && IsDrawn("Ceiling") && IsDrawn("DaisyPoster"));
    EXPECT_FALSE(IsDrawn("North"));
    EXPECT_TRUE(m_editor.TryPickUp(At({0, 2, -3.98f})));
}

} // namespace
} // namespace pimlet
