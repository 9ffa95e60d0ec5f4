// What the quiz's lights, platforms and pad have in common.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace pimlet {

class Renderer;

// Gives the renderer a copy of its material, and returns that. Without a renderer, a material that nothing shows.
MaterialPtr TakeOwnMaterial(const Ref<Renderer>& renderer);

// The share of the way to its target that an easing value covers in this frame.
float EasingStep(float rate);

// Whether the camera is near enough for an effect to be worth running. It looks twice a second.
class CameraNearness {
public:
    // True without a camera.
    bool Check(Vec3 position, float distance);

private:
    bool m_near = true;
    double m_nextDistanceCheck = 0;
};

} // namespace pimlet
