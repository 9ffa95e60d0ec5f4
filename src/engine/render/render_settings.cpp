#include "engine/render/render_settings.h"

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<RenderSettings> s_settings;

// The window outlives a restart of the game, so this does too.
IVec2 s_screenSize{1280, 720};

} // namespace

RenderSettings& RenderSettings::Current() {
    return *s_settings;
}

IVec2 ScreenSize() {
    return s_screenSize;
}

void SetScreenSize(IVec2 pixels) {
    s_screenSize = glm::max(pixels, 1);
}

} // namespace pimlet
