/*
 * Keeps the level in process-wide state, loads it at the first call of Level and passes it to the
 * render settings. SetLevel stores, applies and then signals, so a listener already finds the
 * renderer at the new level.
 */
#include "ui/settings/graphics_quality.h"

#include "core/saves/save_utils.h"
#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/render/render_settings.h"

namespace pimlet {
namespace {

ProcessWide<std::optional<GraphicsQualityLevel>> s_level;
ProcessWide<Signal<>> s_changed;

} // namespace

GraphicsQualityLevel GraphicsQuality::Level() {
    if (!*s_level) {
        // A saved number outside the enum is pulled to the nearest level: 7 becomes High and -1
        // becomes Low.
        const int stored = SaveUtils::LoadOr(SAVE_KEY, static_cast<int>(DefaultLevel()));
        *s_level =
            static_cast<GraphicsQualityLevel>(std::clamp(stored, 0, static_cast<int>(GraphicsQualityLevel::High)));
    }
    return **s_level;
}

void GraphicsQuality::SetLevel(GraphicsQualityLevel level) {
    // Setting the same level again signals nothing. A level that was not loaded yet compares
    // unequal, so it is applied.
    if (std::exchange(*s_level, level) == level) return;
    Apply();
    Changed()();
}

GraphicsQualityLevel GraphicsQuality::DefaultLevel() {
    return Application::IsMobile() ? GraphicsQualityLevel::Medium : GraphicsQualityLevel::High;
}

Signal<>& GraphicsQuality::Changed() {
    return *s_changed;
}

void GraphicsQuality::Apply() {
    RenderSettings& settings = RenderSettings::Current();
    settings.quality = static_cast<RenderQuality>(Level());
    settings.skippedTextureLevels = TextureMipmapLimit();
    ApplyBloom();
}

void GraphicsQuality::ApplyBloom() {
    RenderSettings::Current().bloom = Bloom();
}

} // namespace pimlet
