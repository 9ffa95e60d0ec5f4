// Each client's own picture of where every player is, worked out from the avatars' positions. It feeds the player
// list, /where, and the "inside" counts on doors, boards and elevators.
#pragma once

#include "core/presence/rich_presence_situation.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/signal.h"

#include <optional>
#include <string>

namespace pimlet {

class ApartmentHallway;
class NetworkedPimlet;

enum class PlayerLocationKind : uint8_t { Outside, House, Building, Place };

struct PlayerLocation {
    static PlayerLocation InHouse(int houseId) { return {.Kind = PlayerLocationKind::House, .HouseId = houseId}; }
    static PlayerLocation InBuilding(Ref<ApartmentHallway> hallway) {
        return {.Kind = PlayerLocationKind::Building, .Building = hallway};
    }
    static PlayerLocation AtPlace(RichPresenceSituation place) {
        return {.Kind = PlayerLocationKind::Place, .Place = place};
    }

    bool IsIndoors() const { return Kind != PlayerLocationKind::Outside; }
    bool operator==(const PlayerLocation&) const = default;

    PlayerLocationKind Kind = PlayerLocationKind::Outside;
    int HouseId = 0;
    Ref<ApartmentHallway> Building;
    RichPresenceSituation Place{};
};

class PlayerLocations {
public:
    static constexpr double UPDATE_INTERVAL = 0.4;

    // Every frame on a client. A move counts once two updates in a row have seen it.
    static void Tick();
    static void Clear();

    // Version goes up, and Changed fires, whenever the picture has changed.
    static int Version();
    static Signal<>& Changed();

    static PlayerLocation Resolve(Vec3 position);
    static PlayerLocation Get(const NetworkedPimlet& pimlet);
    static std::optional<PlayerLocation> TryGet(int clientId);
    static int CountInHouse(int houseId);
    static int CountInBuilding(ApartmentHallway* hallway);

    // "3 inside", or nothing for nobody.
    static std::string FormatInsideCount(int count);
    static bool IsNamedPlace(RichPresenceSituation situation);
    static std::string GetNamedPlace(RichPresenceSituation situation);
    // "Rose Court 2A". Empty outside.
    static std::string GetPlaceName(const PlayerLocation& location);
    // "At Alice's · Rose Court 2A".
    static std::string Describe(const NetworkedPimlet* pimlet, const PlayerLocation& location);
};

} // namespace pimlet
