// How flat things (canvases, text) reach the screen: lists of coloured, textured triangles, laid over
// the picture or placed in the world.
#pragma once

#include "engine/render/texture.h"

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pimlet {

// Every field reaches the batch's shader untouched, as v_position, v_uv, v_color and so on.
struct FlatVertex {
    glm::vec2 position{0};
    glm::vec2 uv{0};
    glm::u8vec4 color{255};
    glm::u8vec4 color2{0};
    glm::vec4 params{0};
    glm::vec4 params2{0};
    // Left, bottom, right and top, in the space of `position`. Nothing is drawn outside it. Being part
    // of the vertex, clipping never splits a batch.
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
};

// A run of triangles with one shader and one pair of textures.
struct FlatBatch {
    // Names content/shaders/NAME.glsl, which defines `vec4 Shade()`: an sRGB colour with straight alpha.
    // "flat" is v_color times the texture.
    std::string shader = "flat";
    TexturePtr texture;  // u_texture; white when empty
    TexturePtr texture2; // u_texture2; white when empty
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Batches are drawn in order, from both sides, and write no depth.
struct FlatDrawList {
    std::vector<FlatVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<FlatBatch> batches;
};

// A list placed in the world: `position` is (x, y, 0) in the space of `toWorld`.
struct WorldFlat {
    const FlatDrawList* list = nullptr;
    glm::mat4 toWorld{1};
    int layer = 0;
    int sortOrder = 0;     // lower first; equal orders go from far to near
    bool depthTest = true; // false shows it through walls
};

// What one frame draws. The lists must stay as they are until the frame has been drawn. Neighbouring
// batches with the same shader and textures become one draw call, even across lists.
struct FlatFrame {
    glm::ivec2 screenSize{0};
    std::vector<const FlatDrawList*> overlays; // in pixels from the bottom left, back to front
    std::vector<WorldFlat> world;
};

// Sets who fills the frame. It is called once for each frame that is really drawn.
void SetFlatSource(std::function<void(FlatFrame&)> source);

} // namespace pimlet
