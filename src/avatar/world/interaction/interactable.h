// Something that the player uses by walking up to it and pressing the interact button. A component derives from this
// as well, and has an InteractionZone on or under its object.
#pragma once

#include <string>

namespace pimlet {

class SceneObject;

class IInteractable {
public:
    virtual bool CanInteract() const = 0;
    virtual void Interact() = 0;

    // Rich text, such as "<sprite name=E>Enter". An empty one shows no prompt, but the thing can still be used.
    virtual std::string InteractionPrompt() const = 0;
    // Where the prompt floats, and from where the distance to the player counts, along the ground. Without one, it is
    // always the nearest.
    virtual SceneObject* PromptAnchor() const = 0;

protected:
    ~IInteractable() = default;
};

} // namespace pimlet
