// The game's one quality level, and what the renderer and the world may afford at it.
#pragma once

#include <string_view>

#include "engine/base/signal.h"

namespace pimlet {

enum class GraphicsQualityLevel { Low, Medium, High };

class GraphicsQuality {
public:
    static constexpr std::string_view SAVE_KEY = "SETTINGS_TEXTURE_QUALITY";

    // Read from the save file at its first use. Setting it does not save it.
    static GraphicsQualityLevel Level();
    static void SetLevel(GraphicsQualityLevel level);
    static GraphicsQualityLevel DefaultLevel();
    static Signal<>& Changed();

    static bool Bloom() { return Level() == GraphicsQualityLevel::High; }
    static bool ConcertRealtimeLights() { return Level() != GraphicsQualityLevel::Low; }
    static bool HouseRealtimeLights() { return Level() != GraphicsQualityLevel::Low; }
    static int TextureMipmapLimit() { return static_cast<int>(GraphicsQualityLevel::High) - static_cast<int>(Level()); }

    // Hands the level to the renderer: detail, shadows, texture resolution and bloom.
    static void Apply();
    static void ApplyBloom();
};

} // namespace pimlet
