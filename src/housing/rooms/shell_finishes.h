// Puts the chosen wallpaper and flooring on a room's shell, and remembers what was there before.
#pragma once

#include "engine/base/ref.h"
#include "engine/render/material.h"
#include "housing/rooms/room_finishes.h"

namespace pimlet {

class MeshRenderer;
class SceneObject;

class ShellFinishes {
public:
    // A room without a shell has nothing to finish.
    explicit ShellFinishes(const SceneObject* shell);

    void Apply(RoomFinishes finishes);
    RoomFinishes Applied() const { return m_applied; }
    MaterialPtr GetOriginalMaterial(RoomSurface surface) const;

private:
    struct FinishedRenderer {
        Ref<MeshRenderer> renderer;
        std::vector<MaterialPtr> originals;
    };

    std::vector<FinishedRenderer> m_renderers;
    RoomFinishes m_applied;
};

} // namespace pimlet
