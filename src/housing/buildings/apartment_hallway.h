// The shared inside of an apartment building: its lobby and every landing.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class ApartmentElevator;
class DoorMarker;

class ApartmentHallway : public Component {
public:
    static constexpr float CONTAINS_MARGIN = 0.5f;

    // The enabled hallway that holds this world position, if any.
    static ApartmentHallway* TryFind(Vec3 position);

    void Describe(Fields& fields) override;

    // Unless it is authored, that of the building's doors.
    const std::string& BuildingName() const;
    SceneObject& ArrivalPoint() const { return m_arrivalPoint ? *m_arrivalPoint : Object(); }
    const Ref<DoorMarker>& Entrance() const { return m_entrance; }
    const Ref<DoorMarker>& Stairs() const { return m_stairs; }
    // From the ground up.
    const std::vector<Ref<ApartmentElevator>>& Elevators() const { return m_elevators; }
    bool Contains(Vec3 position) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    std::string DeriveName() const;

    mutable std::optional<std::string> m_buildingName;
    Vec3 m_center;
    Vec3 m_size;
    Ref<SceneObject> m_arrivalPoint;
    Ref<DoorMarker> m_entrance;
    Ref<DoorMarker> m_stairs;
    std::vector<Ref<ApartmentElevator>> m_elevators;
};

} // namespace pimlet
