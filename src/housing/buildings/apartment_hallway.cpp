/*
 * Keeps a list of the enabled hallways, so that a world position can be matched to the building
 * around it. Enabling and disabling a hallway adds and removes it, and TryFind searches that list.
 * The building's name is worked out on first use and then kept.
 */
#include "housing/buildings/apartment_hallway.h"

#include "avatar/world/doors/door_marker.h"
#include "engine/base/bounds.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "housing/buildings/apartment_elevator.h"
#include "housing/buildings/house_door.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<Ref<ApartmentHallway>>> s_hallways;

} // namespace

ApartmentHallway* ApartmentHallway::TryFind(Vec3 position) {
    for (const Ref<ApartmentHallway>& hallway : *s_hallways) {
        // Where two hallways overlap, the one enabled first wins.
        if (hallway->Contains(position)) return hallway.Get();
    }
    return nullptr;
}

void ApartmentHallway::Describe(Fields& fields) {
    fields("buildingName", m_buildingName)("center", m_center)("size", m_size)("arrivalPoint", m_arrivalPoint);
    fields("entrance", m_entrance)("stairs", m_stairs)("elevators", m_elevators);
}

void ApartmentHallway::OnEnable() {
    s_hallways->push_back(this);
}

void ApartmentHallway::OnDisable() {
    std::erase(*s_hallways, Ref(this));
}

bool ApartmentHallway::Contains(Vec3 position) const {
    // The box is in the hallway's own space, so the point is converted first; the test then holds
    // for a building that is moved or turned.
    return Bounds::Around(m_center, m_size).Expanded(CONTAINS_MARGIN).Contains(Object().ToLocalPoint(position));
}

const std::string& ApartmentHallway::BuildingName() const {
    // Stored even though the method is const. Doors renamed after the first call no longer change
    // the result.
    if (!m_buildingName) m_buildingName = DeriveName();
    return *m_buildingName;
}

std::string ApartmentHallway::DeriveName() const {
    // The first stop with an apartment decides, then any door below this object, even an inactive
    // one, and last the object's own name: "RoseCourt" gives "Rose Court".
    for (const Ref<ApartmentElevator>& stop : m_elevators) {
        if (stop && !stop->Apartments().empty()) return stop->Apartments().front()->BuildingName();
    }
    const HouseDoor* door = Object().GetInChildren<HouseDoor>(Inactive::Include);
    return door ? door->BuildingName() : HouseDoor::ParseLocation(Object().Name()).building;
}

} // namespace pimlet
