/*
 * Switches off renderers and canvases and keeps a reference to each one that it switched, which
 * Lift uses to switch them back on.
 */
#include "decorator/view/veil.h"

#include "engine/canvas/canvas.h"
#include "engine/render/renderer.h"

namespace pimlet {

void Veil::Cover(Renderer& renderer) {
    // A renderer covered twice stops here as well, so it is listed once.
    if (renderer.IsDrawingOff()) return;
    renderer.SetDrawingOff(true);
    m_renderers.emplace_back(&renderer);
}

void Veil::Cover(const SceneObject& object) {
    for (Renderer* renderer : object.GetAllInChildren<Renderer>(Inactive::Include)) Cover(*renderer);
    for (Canvas* canvas : object.GetAllInChildren<Canvas>(Inactive::Include)) {
        if (!canvas->IsEnabled()) continue;
        canvas->SetEnabled(false);
        m_canvases.emplace_back(canvas);
    }
}

void Veil::Lift() {
    // The exchange empties the list first, so lifting again, as the destructor does, changes
    // nothing.
    for (const Ref<Renderer>& renderer : std::exchange(m_renderers, {})) {
        if (renderer) renderer->SetDrawingOff(false);
    }
    for (const Ref<Canvas>& canvas : std::exchange(m_canvases, {})) {
        if (canvas) canvas->SetEnabled(true);
    }
}

} // namespace pimlet
