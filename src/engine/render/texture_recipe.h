// Repeating patterns painted from layers: paving, planks, roof tiles, wallpaper. See docs/rendering.md.
#pragma once

#include "engine/base/color.h"
#include "engine/render/texture.h"

namespace pimlet {

class Fields;

enum class Pattern { Fill, Noise, Bricks, Scales, Cobbles, Stripes, Checks, Diamonds, Dots };

struct PatternLayer {
    void Describe(Fields& fields);

    Pattern pattern = Pattern::Fill;
    Vec2 count{1, 1};          // cells across and up
    std::vector<Color> colors; // each cell takes one from along this gradient
    float gap = 0;             // between cells, as a share of a cell's shorter side
    float round = 0;           // of a brick's corners, likewise
    float shift = 0;           // how far each row is moved along, as a share of a cell
    float jitter = 0;          // how far cobbles and dots stray from their cells' middles
    float size = 0.5f;         // of a dot or a stripe, as a share of its cell
    float relief = 0;          // how much a cell is shaded to look raised
    int seed = 0;
};

struct TextureRecipe {
    void Describe(Fields& fields);

    Color ColorAt(Vec2 uv) const;

    // The texture is painted when its pixels are first needed, which on a server is never.
    TexturePtr MakeTexture() const;

    int size = 256;
    std::vector<PatternLayer> layers;
};

// Four unrelated, repeating noises, one in each channel.
TexturePtr PaintNoiseTexture();

} // namespace pimlet
