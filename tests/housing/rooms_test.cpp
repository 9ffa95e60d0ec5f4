// The catalogues, and the rooms and buildings of the real town.

#include <gmock/gmock.h>

#include "app/installers.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "housing/buildings/apartment_elevator.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/buildings/house_door.h"
#include "housing/catalogues/room_finish_database.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_furniture.h"
#include "housing/rooms/house_interior.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;

// The key must exist, as the result is used unchecked. Going by key keeps the tests apart from the
// numbers in the catalogue.
int16_t IdOf(std::string_view key) {
    return FurnitureDatabase::Instance()->TryGetByKey(key)->Id;
}

class Rooms : public Test {
protected:
    // The engine member is ready before this body runs, so the scene can load here. The step gives
    // it one frame before a test looks for its objects.
    Rooms() {
        SceneLoader::Load("main");
        m_engine.Step();
    }

    static HousingManager& Housing() { return *HousingManager::Instance(); }

    TestEngine m_engine{GameInstallers(), {}};
};

TEST(HouseDoor, ItsNameIsItsAddress) {
    // The last underscore parts the building from the unit, and a space goes between a small
    // letter and a capital, so ABCDef stays whole. With nothing before that underscore, as in
    // "_5", the whole rest is the building and there is no unit.
    const std::array<std::string, 3> cases[] = {{"HouseDoor_RoseCourt_12", "Rose Court", "12"},
                                                {"HouseDoor__5", "_5", ""},
                                                {"MapleHouseB", "Maple House B", ""},
                                                {"HouseDoor_ABCDef_A_3B", "ABCDef_A", "3B"}};
    for (const auto& [name, building, unit] : cases)
        EXPECT_THAT(HouseDoor::ParseLocation(name), FieldsAre(building, unit));
}

TEST(FurnitureCatalogue, EveryPieceHasItsOwnIdANameAndAFootprintWhereTheEditorExpectsIt) {
    TestEngine engine{GameInstallers(), {}};
    for (const FurnitureData& data : FurnitureDatabase::Instance()->Furniture()) {
        SCOPED_TRACE(data.Key);
        // Compares addresses: if two pieces shared an id, one of them would get the other back.
        EXPECT_EQ(FurnitureDatabase::Find(data.Id), &data);
        EXPECT_NE(data.DisplayName(), data.Key);

        const BoxCollider* box = data.Spawn(nullptr).Get<BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_LT(glm::distance(box->Size(), data.Size()), 0.001f);
        // A wall piece has its origin at its back, and other pieces have theirs at the bottom.
        EXPECT_NEAR(data.Surface == FurnitureSurface::Wall ? data.Footprint().min.z : data.Footprint().min.y, 0, 0.02f);
        if (!data.IsResizable()) continue;
        // Pieces that can be resized all share one face size, 0.6 by 0.9 m.
        EXPECT_LT(glm::distance(Vec2(data.Size()), Vec2(0.6f, 0.9f)), 0.001f);
    }
}

TEST_F(Rooms, EveryHouseIsServedByAnElevatorAndComesWithALayoutThatCouldBeSaved) {
    ASSERT_EQ(Housing().HouseIds().size(), 36u);
    for (const int houseId : Housing().HouseIds()) {
        SCOPED_TRACE(houseId);
        const HouseDoor& door = *Housing().TryGetDoor(houseId);
        const HouseInterior& room = *door.Interior();
        EXPECT_TRUE(LayoutDistribution::IsValidLayout(room, room.DefaultLayout()));
        // The arrival point has to lie within the house itself, or someone arriving would be taken
        // to be elsewhere.
        EXPECT_EQ(Housing().TryFindHouseAt(room.ArrivalPoint().Position()), houseId);
        EXPECT_THAT(room.Object().GetAllInChildren<Renderer>(), IsEmpty()) << "nobody is in";

        const ApartmentHallway* hallway = ApartmentHallway::TryFind(door.Object().Position());
        ASSERT_TRUE(hallway);
        EXPECT_EQ(hallway->BuildingName(), door.BuildingName());
        // Exactly one: with none the house could not be reached by elevator, and with two it would
        // be listed twice in the same hallway.
        EXPECT_EQ(std::ranges::count_if(hallway->Elevators(), [&](auto stop) { return stop->Serves(houseId); }), 1);
    }
}

TEST_F(Rooms, TheServerAcceptsOnlyKnownPiecesInsideTheRoom) {
    // Positions are in centimetres and fields left out are zero. The limit depends on the piece:
    // at 425 the sofa is refused while the poster still fits. A yaw has to be below 360, and only
    // the poster may carry a scale.
    const int16_t sofa = IdOf("sofa"), poster = IdOf("daisy_poster");
    const std::pair<FurnitureItem, bool> cases[] = {
        {{sofa, 400, 0, 0, 359}, true},
        {{sofa, 425}, false},
        {{poster, 425, 200}, true},
        {{poster, 435, 200}, false},
        {{sofa, 0, -1}, false},
        {{299}, false},
        {{sofa, 0, 0, 0, 360}, false},
        {{sofa, 0, 0, 0, 0, -1}, false},
        {{sofa, 0, 0, 0, 0, 0, 150}, false},
        {{poster, 0, 0, 0, 0, 0, 150}, true},
    };
    for (const auto& [item, valid] : cases)
        EXPECT_EQ(LayoutDistribution::IsValidLayout(*Housing().TryGetInterior(0), {&item, 1}), valid)
            << PrintToString(item);
}

TEST_F(Rooms, ARoomShowsWhatItCanOfALayoutAndTakesItsFinishesOffAgain) {
    HouseInterior& room = *Housing().TryGetInterior(0);
    // The sofa cannot be resized, so its 150 percent is ignored and it is shown at full size. No
    // piece has the id 299, so that item is left out and two of the three appear.
    room.ShowLayout(FurnitureLayout{{IdOf("sofa"), 0, 0, 0, 0, 0, 150}, {299}, {IdOf("round_rug")}});
    room.SetOpen(true);
    ASSERT_EQ(room.ShownPieces().size(), 2u);
    SceneObject &sofa = *room.ShownPieces()[0], &rug = *room.ShownPieces()[1];
    EXPECT_EQ(sofa.LocalScale(), Vec3(1));
    EXPECT_TRUE(sofa.FindChild("ContactShadow"));
    EXPECT_FALSE(rug.FindChild("ContactShadow"));
    // The index is the place in the layout, not among the pieces shown, so the item that was left
    // out still counts.
    EXPECT_EQ(rug.Get<HouseFurniture>()->Index, 2);

    const MeshRenderer& wall = *room.Object().FindChild("Shell/West")->Get<MeshRenderer>();
    // A copy, since the finish replaces what the wall holds.
    const std::vector<MaterialPtr> asBuilt = wall.Materials();
    room.ApplyFinish({8, 2});
    EXPECT_THAT(
        wall.Materials(),
        UnorderedElementsAre(RoomFinishDatabase::Instance()->GetMaterial(RoomSurface::Wall, 8), Material::Named("")));
    // Finishes of zero mean none, which brings back the materials the room was built with.
    room.ApplyFinish({});
    EXPECT_EQ(wall.Materials(), asBuilt);
}

} // namespace

} // namespace pimlet
