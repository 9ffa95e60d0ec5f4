// The ears, carried by a camera. Of several, the one that was enabled last hears.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class SoundListener : public Component {
public:
    // Distances are then measured from this object, usually the player, and only sides from the camera.
    void SetAttenuationObject(Ref<SceneObject> object) { m_attenuationObject = object; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // After the cameras have moved.
    int StepOrder() const override { return 10000; }

    Ref<SceneObject> m_attenuationObject;
};

} // namespace pimlet
