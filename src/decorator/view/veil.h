// Keeps things from being drawn until it is lifted or destroyed. What was hidden already is left alone, so lifting it
// never shows what somebody else wants hidden.
#pragma once

#include <vector>

#include "engine/base/ref.h"

namespace pimlet {

class Canvas;
class Renderer;
class SceneObject;

class Veil {
public:
    Veil() = default;
    Veil(Veil&&) = default;
    ~Veil() { Lift(); }

    void Cover(Renderer& renderer);
    // All below the object, its signs and name tags too.
    void Cover(const SceneObject& object);
    void Lift();

private:
    std::vector<Ref<Renderer>> m_renderers;
    std::vector<Ref<Canvas>> m_canvases;
};

} // namespace pimlet
