// The click and hover sounds of the interface, for every control of every canvas and for whoever asks.
#pragma once

#include "engine/audio/sound_event.h"
#include "engine/scene/component.h"

namespace pimlet {

// Keeps the control beside it from making the hover sound, as the rows of a long list should not.
class SilentHover : public Component {};

class UISounds : public Component {
public:
    void Describe(Fields& fields) override;

    // Each plays at most once in a frame, so a control and its handler may both ask.
    void PlayClick();
    void PlayHover();

private:
    void OnCreate() override;

    SoundEvent m_clickEventRef;
    SoundEvent m_hoverEventRef;
    int64_t m_clickFrame = -1;
    int64_t m_hoverFrame = -1;
};

} // namespace pimlet
