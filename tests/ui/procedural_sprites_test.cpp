/*
 * Checks the size, stroke and corners of generated rounded rectangles by reading their pixels.
 */
#include <gtest/gtest.h>

#include "ui/shapes/ui_procedural_sprites.h"

namespace pimlet {
namespace {

TEST(ProceduralSprites, ARoundedOutlineIsAsWideAsItsStrokeAndDrawnOnce) {
    const Sprite outline = UIProceduralSprites::RoundedRect(10, 2);
    ASSERT_EQ(outline.texture->Width(), 84);
    EXPECT_EQ(outline.border, 41);
    // Adding up alpha counts soft edge pixels by their share. Half a row crosses one side of the
    // outline, where a stroke of 2 comes to 8 pixels.
    float width = 0;
    for (int x = 0; x < 42; ++x) width += outline.texture->Pixel(x, 42).a / 255.0f;
    EXPECT_NEAR(width, 8, 0.05);
    EXPECT_EQ(outline.texture->Pixel(2, 2).a, 0);

    EXPECT_EQ(UIProceduralSprites::RoundedRect(10, 2), outline);
    EXPECT_EQ(UIProceduralSprites::RoundedRect(10, 0).texture->Pixel(42, 42).a, 255);
}

} // namespace
} // namespace pimlet
