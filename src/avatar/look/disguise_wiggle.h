// The rocking and stretching by which a prop gives away that the player inside it is emoting.
#pragma once

#include "engine/base/math.h"

namespace pimlet {

// Step moves the weight and phase on, and Rotation and Scale turn them into a pose without
// changing them.
class DisguiseWiggle {
public:
    static constexpr float WIGGLE_EASE_TIME = 0.15f;
    static constexpr float WIGGLE_FREQUENCY = 2.5f;
    static constexpr float WIGGLE_STRETCH = 0.08f;
    static constexpr float WIGGLE_ROCK_DEGREES = 7;

    void Step(bool emoting, float deltaTime) {
        // Easing in or out takes 0.15 seconds in full, so a step of 0.03 moves the weight by 0.2.
        m_weight = MoveTowards(m_weight, emoting ? 1.0f : 0.0f, deltaTime / WIGGLE_EASE_TIME);
        // Going back to 0 at rest makes each wiggle start from the same point of the swing.
        m_phase = IsAtRest() ? 0 : Repeat(m_phase + deltaTime * WIGGLE_FREQUENCY * TAU, TAU);
    }

    bool IsAtRest() const { return m_weight <= 0; }
    Quat Rotation() const { return AngleAxis(EasedWeight() * WIGGLE_ROCK_DEGREES * std::sin(m_phase), FORWARD); }

    Vec3 Scale() const {
        const float stretch = -WIGGLE_STRETCH * EasedWeight() * std::cos(m_phase);
        // At full weight and phase 0 this is (1.04, 0.92, 1.04): the prop widens as it flattens.
        return {1 - stretch / 2, 1 + stretch, 1 - stretch / 2};
    }

private:
    float EasedWeight() const { return SmoothStep(0, 1, m_weight); }

    float m_weight = 0;
    float m_phase = 0;
};

} // namespace pimlet
