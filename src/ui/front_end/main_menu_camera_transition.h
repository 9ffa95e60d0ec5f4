// Glides the menu camera from the title pose down to the main menu's, and then brings up the main menu.
#pragma once

#include "engine/audio/sound_event.h"
#include "engine/scene/component.h"

namespace pimlet {

class MainMenuCameraTransition : public Component {
public:
    void Describe(Fields& fields) override;

    void StartTransition(bool instant);

private:
    void OnCreate() override { TakePose(*m_startTransform); }
    Routine Transition(bool instant);
    void TakePose(const SceneObject& pose) { Object().SetPose(pose.Position(), pose.Rotation()); }

    Ref<SceneObject> m_startTransform;
    Ref<SceneObject> m_endTransform;
    float m_waitDuration = 1;
    float m_transitionDuration = 3;
    SoundEvent m_wooshEventRef;
    Ref<SceneObject> m_logo;
    Ref<SceneObject> m_logoInGamePosRot;
    RoutineHandle m_transitionCo;
};

} // namespace pimlet
