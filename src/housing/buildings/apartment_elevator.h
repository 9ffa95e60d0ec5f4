// One stop of a building's elevator. Using it opens the list of floors; a ride is a teleport behind a fade.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "engine/audio/sound_event.h"
#include "engine/scene/component.h"

namespace pimlet {

class ApartmentHallway;
class HouseDoor;

class ApartmentElevator : public Component, public IInteractable {
public:
    static constexpr float ARRIVAL_COOLDOWN = 0.5f;

    void Describe(Fields& fields) override;

    // Unless it is authored, the hallway that the stop is in.
    ApartmentHallway* Building() const;
    // 0 is the ground floor, which is labelled "1F".
    int Floor() const { return m_floor; }
    std::string FloorLabel() const;
    std::vector<HouseDoor*> Apartments() const;
    bool Serves(int houseId) const;
    SceneObject& ArrivalPoint() const { return m_arrivalPoint ? *m_arrivalPoint : Object(); }

    void Ride(ApartmentElevator& destination);

    bool CanInteract() const override;
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

private:
    Ref<ApartmentHallway> m_building;
    int m_floor = 0;
    std::vector<Ref<HouseDoor>> m_apartments;
    Ref<SceneObject> m_arrivalPoint;
    Ref<SceneObject> m_promptAnchor;
    SoundEvent m_dingSound;
};

} // namespace pimlet
