#include "core/mobile_manager.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "ui/settings/graphics_quality.h"

namespace pimlet {
namespace {

ProcessWide<bool> s_isMobilePlatform;

} // namespace

bool MobileManager::IsMobilePlatform() {
    return *s_isMobilePlatform;
}

void MobileManager::Describe(Fields& fields) {
    fields("goToDestroyWebAndroid", m_goToDestroyWebAndroid);
}

void MobileManager::OnCreate() {
    *s_isMobilePlatform = true;
    Log::Info("Playing with a mobile? True");
    GraphicsQuality::ApplyBloom();
    ApplyMobileOnlySettings();
}

// The mouse is a finger here, and would turn the camera as well. Keys still move her: a tablet may have a keyboard.
void MobileManager::ApplyMobileOnlySettings() {
    Input::SetMapsEnabled(ControllerType::Mouse, false);
    for (const auto& object : m_goToDestroyWebAndroid) {
        if (object) object->Destroy();
    }
}

} // namespace pimlet
