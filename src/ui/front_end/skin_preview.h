// The Pimlet in front of the menu camera, who wears the skin that the player has picked.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class PimletSkinData;

class SkinPreview : public Component {
public:
    void Wear(const PimletSkinData& skin);
    // The same, with a bounce and an emote.
    void TryOn(const PimletSkinData& skin);

private:
    Ref<SceneObject> m_accessory;
};

} // namespace pimlet
