// Offers to open the web map of all houses in the player's browser. Without an address it is only a sign.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "engine/scene/component.h"

namespace pimlet {

class CityMapSign : public Component, public IInteractable {
public:
    void Describe(Fields& fields) override;

    bool CanInteract() const override;
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

private:
    void OnCreate() override;

    // Both follow the deployment's map address unless they are authored.
    std::string m_url;
    std::string m_displayUrl;
    float m_closeDistance = 8;
    Ref<SceneObject> m_promptAnchor;
};

} // namespace pimlet
