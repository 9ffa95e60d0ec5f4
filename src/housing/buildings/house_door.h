// An apartment's front door, which gives the house its id and its address. Anybody may go in. Its sign names the owner
// or offers the house for sale.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "housing/signs/housing_sign.h"

namespace pimlet {

class DoorMarker;
class HouseInterior;
class Label;

class HouseDoor : public HousingSign, public IInteractable {
public:
    struct Address {
        std::string building;
        std::string unit;
    };

    // The object "HouseDoor_RoseCourt_2A" is unit 2A of Rose Court.
    static Address ParseLocation(std::string_view objectName);

    void Describe(Fields& fields) override;

    int HouseId() const { return m_houseId; }
    HouseInterior* Interior() const;
    DoorMarker* Marker() const;
    std::string BuildingName() const { return ParseLocation(Object().Name()).building; }
    std::string UnitLabel() const { return ParseLocation(Object().Name()).unit; }
    std::string PlaceName() const;

    bool CanInteract() const override;
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

private:
    bool ShowsHouse(int houseId) const override { return houseId == m_houseId; }
    std::vector<int> InsideCounts() const override;
    void Refresh() override;

    int m_houseId = -1;
    Ref<HouseInterior> m_interior;
    Ref<DoorMarker> m_marker;
    Ref<SceneObject> m_promptAnchor;
    Ref<Label> m_signText;
};

} // namespace pimlet
