// The framed deed inside an apartment. A player claims a free house at it, and its owner starts decorating there.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "housing/signs/housing_sign.h"

namespace pimlet {

class HouseInterior;
class Label;

class HouseDeed : public HousingSign, public IInteractable {
public:
    void Describe(Fields& fields) override;

    bool CanInteract() const override;
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

private:
    bool ShowsHouse(int houseId) const override { return houseId == HouseId(); }
    void Refresh() override;
    int HouseId() const;
    bool IsOwnHouse() const;

    Ref<HouseInterior> m_interior; // when it is not the one that the deed hangs in
    Ref<SceneObject> m_promptAnchor;
    Ref<Label> m_text;
};

} // namespace pimlet
