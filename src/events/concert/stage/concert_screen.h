// Feeds the stage's LED surfaces, whose patterns are drawn by content/shaders/led_screen.glsl.
#pragma once

#include <array>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace pimlet {

class ConcertScreen : public Component {
public:
    static constexpr int IDLE = 0;
    static constexpr int BANDS = 12;
    using Bands = std::array<float, BANDS>;

    struct Frame {
        int mode = IDLE; // or a ConcertScreenMode
        float beatPhase = 0;
        float kick = 0;
        float energy = 0;
        float time = 0;
        float hype = 0;
        float master = 0;
        float flash = 0;
    };

    void Init();
    void SetColors(Color a, Color b, Color c);
    void SetFrame(const Frame& frame);
    void SetBands(const Bands& bands);
    // The fraction is the share of the pre-show that is still to go.
    void SetCountdown(bool visible, float fraction);

private:
    MaterialPtr m_material;
};

} // namespace pimlet
