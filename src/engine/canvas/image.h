// A coloured box, perhaps rounded, bordered or partly filled, or a sprite in that colour.
#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/sprite.h"

namespace pimlet {

struct BoxPaint;

class Image : public Graphic {
public:
    // Where a partly filled image starts. Radial goes clockwise from the top.
    enum class Fill { FromLeft, FromRight, FromBottom, FromTop, Radial };

    // A radius that makes a pill or a disc of any size.
    static constexpr float ROUND = 9999;

    // On a new child that fills its parent.
    static Image& Create(SceneObject& parent, std::string name, Color color, float radius = 0);

    void Describe(Fields& fields) override;
    void Paint(Painter& painter, const Rect& rect) override;

    Sprite sprite;
    bool keepAspect = false; // a symbol always does
    float pixelsPerUnitMultiplier = 1;

    float radius = 0;
    float border = 0;                 // a line of this width inside the edge
    std::optional<Color> borderColor; // with none, the line takes the image's colour and the inside stays clear
    std::optional<Color> bottomColor; // makes a gradient
    float blur = 0;

    Fill fill = Fill::FromLeft;
    float fillAmount = 1;

    bool blocksPointer = true;

private:
    BoxPaint MakePaint(const Rect& rect) const;
    void PaintSymbol(Painter& painter, const Rect& rect) const;
    void PaintSlices(Painter& painter, const Rect& rect, BoxPaint paint) const;
};

} // namespace pimlet
