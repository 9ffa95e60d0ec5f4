// Something drawn in a widget's rectangle: an image or a label. An object may have one of each.
#pragma once

#include "engine/base/color.h"
#include "engine/canvas/widget.h"

namespace pimlet {

class Painter;

// A soft copy behind a graphic. Blur applies to images only.
struct Shadow {
    void Describe(Fields& fields);

    Color color = Color::Black().WithAlpha(0.3f);
    Vec2 offset{0, -3};
    float blur = 0;
};

class Graphic : public CanvasPart {
public:
    void Describe(Fields& fields) override;

    virtual void Paint(Painter& painter, const Rect& rect) = 0;

    Color color = Color::White();
    // Multiplies the colour. A control sets it to show its state.
    Color tint = Color::White();
    std::optional<Shadow> shadow;
};

} // namespace pimlet
