// Starts a sound that plays on for as long as its scene stands. Phones do without.
#pragma once

#include "engine/audio/sound_event.h"
#include "engine/audio/sound_instance.h"
#include "engine/scene/component.h"

namespace pimlet {

class PlayAmbient : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    SoundEvent m_ambientEventRef;
    SoundInstance m_instance;
};

} // namespace pimlet
