// The root of a tree of widgets, laid over the picture or standing in the world. A canvas below another is a root of
// its own, with its own place in the order.
#pragma once

#include "engine/canvas/widget.h"

namespace pimlet {

class Canvas : public CanvasPart {
public:
    enum class Space { Overlay, World };

    static constexpr Vec2 REFERENCE_SIZE{1920, 1080};

    // The enabled ones of a space, back to front.
    static std::vector<Canvas*> All(Space space);

    // Pixels to an overlay's unit. Width and height weigh alike, so the screen's area in units never changes.
    static float OverlayScale();
    static Vec2 OverlaySize();

    void Describe(Fields& fields) override;

    // From canvas units to the world. It reads from left to right when seen along the object's forward axis.
    Mat4 ToWorld() const;

    Space space = Space::Overlay;
    int order = 0;

    // For the world, where the size is that of its own widget.
    float unitsPerMetre = 100;
    float maxDistance = 90;
    bool oneSided = false;
    bool throughWalls = false;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pimlet
