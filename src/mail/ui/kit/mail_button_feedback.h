// Makes the button beside it answer the pointer: its background changes colour, and it swells, sinks and bounces.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class Button;
class Image;

struct MailButtonColors {
    Color normal, hover, pressed;
};

class MailButtonFeedback : public Component {
public:
    static constexpr float HOVER_SCALE = 1.04f;
    static constexpr float PRESSED_SCALE = 0.95f;

    // How strongly a button moves, and whether hovering sounds. Fields left out keep these
    // defaults; the rows of the inbox set a hover scale of 1, so that they do not swell.
    struct Manner {
        float hoverScale = HOVER_SCALE;
        float pressedScale = PRESSED_SCALE;
        bool hoverSound = true;
    };

    void Setup(Button& button, Image& background, const MailButtonColors& colors, const Manner& manner);
    void SetColors(const MailButtonColors& colors);

private:
    enum class State { Resting, Hovered, Pressed };

    static constexpr float FADE = 0.1f;
    static constexpr float BOUNCE = 0.25f;
    // Given to OutBack, which runs past its target before it settles, so a bounce briefly
    // overshoots the final scale.
    static constexpr float BOUNCE_OVERSHOOT = 3;

    void OnUpdate() override;
    void OnDisable() override;

    State CurrentState() const;
    float TargetScale() const;
    void FadeBackground();
    void Bounce();

    Ref<Button> m_button;
    Ref<Image> m_background;
    MailButtonColors m_colors;
    Manner m_manner;
    // The state last drawn, not the live one, which CurrentState works out afresh.
    State m_state = State::Resting;
    Tween m_colorTween, m_scaleTween;
};

} // namespace pimlet
