/*
 * Writes the administrator's list as one text: a line of totals, then the buildings with their
 * units. Each record is put under its building's name, the units are sorted by the number their
 * label starts with, and each unit becomes one line. The records are only read, and pointers to
 * them are kept no longer than it takes to build the text.
 */
#include "housing/server/house_report.h"

#include "engine/base/text.h"
#include "housing/buildings/house_door.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"

#include <limits>

namespace pimlet {
namespace {

struct Unit {
    std::string label;
    // Points into the store's own records, so it is good only as long as the record is not
    // removed.
    const HouseRecord* record;
};

struct Building {
    std::string name;
    std::vector<Unit> units;
};

// Units without a number come last.
int LeadingNumber(std::string_view unit) {
    // '12B' gives 12. A label without leading digits leaves nothing to parse and gets the highest
    // int.
    const std::string_view digits = unit.substr(0, unit.find_first_not_of("0123456789"));
    return ParseNumber<int>(digits).value_or(std::numeric_limits<int>::max());
}

// In the order of their lowest house ids. Every door has a record, but a record may have outlived its door.
std::vector<Building> GroupByBuilding(HousingManager& housing) {
    std::vector<Building> buildings;
    for (const auto& [houseId, record] : housing.Records().All()) {
        const HouseDoor* door = housing.TryGetDoor(houseId);
        const std::string name = door ? door->BuildingName() : "NO DOOR IN THE SCENE";
        auto building = std::ranges::find(buildings, name, &Building::name);
        if (building == buildings.end()) building = buildings.insert(building, {name, {}});
        building->units.push_back({door ? door->UnitLabel() : "", &record});
    }
    // Stable, so units with the same number, such as 2A and 2B, stay in the order of their house
    // ids.
    for (Building& building : buildings)
        std::ranges::stable_sort(building.units, {}, [](const Unit& unit) { return LeadingNumber(unit.label); });
    return buildings;
}

std::string DescribeOwner(const HouseRecord& record) {
    if (record.IsFree()) return "free";
    return fmt::format("{} (key {}, since {}, last seen {})", record.OwnerName,
                       HouseOwnerKey::Describe(record.OwnerKeyHash), record.ClaimedAt, record.OwnerLastSeen);
}

std::string DescribeUnit(HousingManager& housing, const Unit& unit) {
    const HouseRecord& record = *unit.record;
    // Gives, for example, '  12B #7 free, default layout, 0 inside'.
    return fmt::format("  {}#{} {}, {}, {} inside", unit.label.empty() ? "" : unit.label + " ", record.HouseId,
                       DescribeOwner(record),
                       record.HasLayout ? fmt::format("{} items", record.Items.size()) : "default layout",
                       housing.Layouts().Visitors(record.HouseId).size());
}

} // namespace

std::string DescribeHouses(HousingManager& housing) {
    if (!housing.RequireServer()) return {};
    const auto& records = housing.Records().All();
    const auto owned = std::ranges::count_if(records, [](const auto& entry) { return !entry.second.IsFree(); });
    std::string report = fmt::format("{} house(s), {} owned{}:", records.size(), owned,
                                     housing.Records().IsFrozen() ? " - SAVE UNREADABLE, HOUSES FROZEN" : "");
    for (const Building& building : GroupByBuilding(housing)) {
        // The line break goes in front of each line, so the text ends without one and CmdHouses
        // sends no empty last line.
        report += fmt::format("\n{} ({}):", building.name, building.units.size());
        for (const Unit& unit : building.units) report += "\n" + DescribeUnit(housing, unit);
    }
    return report;
}

} // namespace pimlet
