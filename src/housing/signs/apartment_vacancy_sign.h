// The sign outside a building: how many apartments are free, and how many players are in.
#pragma once

#include "housing/signs/housing_sign.h"

namespace pimlet {

class ApartmentHallway;
class HouseDoor;
class Label;

class ApartmentVacancySign : public HousingSign {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    bool ShowsHouse(int houseId) const override;
    std::vector<int> InsideCounts() const override { return {CountInside()}; }
    void Refresh() override;
    int CountInside() const;

    Ref<Label> m_text;
    Ref<ApartmentHallway> m_hallway;
    // Doors of the building that are not below its hallway.
    std::vector<Ref<HouseDoor>> m_extraDoors;
    std::vector<int> m_houseIds;
};

} // namespace pimlet
