/*
 * Starts the game headless in a temporary folder, runs one frame and copies out what a client
 * needs to know. Gather walks the networked objects of the scene, then the houses, and last an
 * avatar from the pool, which AddPlaces treats like a scene object. The results are plain values,
 * so they outlast the engine, which ends when Gather returns.
 */
#include "town_facts.h"

#include "app/installers.h"
#include "app/version.h"
#include "avatar/pimlet_spawner.h"
#include "core/catalogues/pimlet_skin_database.h"
#include "engine/base/log.h"
#include "engine/net/net_transform.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/net_object_table.h"
#include "engine/scene/scene_object.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_interior.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

void AddPlaces(TownFacts& facts, const NetObject& object) {
    // The components are numbered from 0 without gaps, and the first null ends the loop. The index
    // is kept, as it is part of a component's address.
    for (uint8_t index = 0; const NetComponent* component = object.ComponentAt(index); ++index) {
        facts.places.emplace(TypeName(typeid(*component)), TownFacts::Place{object.GetOrigin().sceneKey, index,
                                                                            NetObject::ServerCallNumbers(*component)});
    }
}

void AddHouses(TownFacts& facts, const HousingManager& housing) {
    for (const int id : housing.HouseIds()) {
        const HouseInterior& room = *housing.TryGetInterior(id);
        // A house without default furniture has nothing to repeat, and the remainder below would
        // divide by zero.
        if (room.DefaultLayout().empty()) continue;
        FurnitureLayout layout;
        // Repeats the default items until the house is full: with 3 items and room for 8, the
        // indices run 0 1 2 0 1 2 0 1.
        for (int i = 0; i < room.MaxItems(); ++i)
            layout.push_back(room.DefaultLayout()[i % room.DefaultLayout().size()]);
        facts.houses.push_back({id, layout});
    }
}

} // namespace

TownFacts TownFacts::Gather() {
    // Declared before the engine and so destroyed after it, which keeps the data folder there for
    // as long as the engine runs.
    const TempFolder saves;
    Log::Redirect([](LogLevel, std::string_view) {});
    Engine engine({.version = std::string(GAME_VERSION), .dataDir = saves.Path(), .headless = true}, GameInstallers(),
                  "main");
    engine.RunFrame();

    TownFacts facts{.version = GameVersion::Current()};
    NetObjectTable& objects = NetworkManager::Instance()->Objects();
    for (const auto& object : objects.FindSceneObjects()) AddPlaces(facts, *object);
    // Without a housing manager in the scene, the list of houses stays empty.
    if (HousingManager::IsInstanced()) AddHouses(facts, *HousingManager::Instance());

    const auto avatar =
        objects.TakeFromPool(std::string(PimletSpawner::SkinDatabase()->Default()->Template.Name()), {}, {});
    // The avatar is switched on before its components and its transform are read.
    avatar->Root()->SetActive(true);
    AddPlaces(facts, *avatar);
    facts.animatorState = avatar->StreamedTransform()->Sample().extra;
    return facts;
}

} // namespace pimlet
