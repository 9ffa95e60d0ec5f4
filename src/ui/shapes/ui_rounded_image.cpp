/*
 * Puts the cached sprite for its radius and stroke on the object's image, which it adds if there
 * is none.
 */
#include "ui/shapes/ui_rounded_image.h"

#include "engine/canvas/image.h"
#include "engine/content/fields.h"
#include "ui/shapes/ui_procedural_sprites.h"

namespace pimlet {

void UIRoundedImage::Describe(Fields& fields) {
    fields("radius", m_radius)("stroke", m_stroke);
}

void UIRoundedImage::Apply() {
    Image& image = Object().GetOrAdd<Image>();
    image.sprite = UIProceduralSprites::RoundedRect(m_radius, m_stroke);
    // Leaves the scale to the sprite's own pixelsPerUnit.
    image.pixelsPerUnitMultiplier = 1;
}

} // namespace pimlet
