// A volume that plays a sound when something enters it, except in a process that runs the server.
#pragma once

#include "engine/audio/sound_event.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace pimlet {

class NameRerollTrigger : public Component, public ContactListener {
public:
    void Describe(Fields& fields) override;

private:
    void OnTriggerEnter(Collider& other) override;

    Ref<SceneObject> m_audioSource;
    SoundEvent m_triggerAudioClip;
};

} // namespace pimlet
