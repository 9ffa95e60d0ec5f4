// Photographs furniture for the catalogue's thumbnails, in a studio far below the town.
#pragma once

#include "engine/render/texture.h"

#include <functional>
#include <span>

namespace pimlet {

struct FurnitureData;

class FurnitureIconRenderer {
public:
    using Callback = std::function<void(const FurnitureData& piece, TexturePtr icon)>;

    // Calls back for each piece that has a template, before it returns. Icons are square, on a clear background.
    static void Render(std::span<const FurnitureData* const> pieces, int size, int samples, const Callback& callback);
};

} // namespace pimlet
