// The show writes to its materials every frame, so each renderer needs copies that it shares with no other.
#pragma once

#include "engine/render/renderer.h"

namespace pimlet {

// Gives the renderer a copy of its material. What gives light casts no shadow.
inline MaterialPtr GiveOwnMaterial(Renderer& renderer) {
    const MaterialPtr shared = renderer.GetMaterial() ? renderer.GetMaterial() : Material::Named("unlit");
    MaterialPtr copy = shared->Copy(shared->name + " (Concert)");
    renderer.SetMaterial(copy);
    renderer.SetShadows(ShadowMode::Off);
    return copy;
}

} // namespace pimlet
