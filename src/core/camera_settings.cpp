/*
 * Holds both camera options in one process-wide record that loads from the save. Setters change
 * only memory and raise a shared dirty flag, so nothing reaches the save until SaveIfChanged runs.
 */
#include "core/camera_settings.h"

#include "core/saves/save_utils.h"
#include "engine/base/math.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr std::string_view SENSITIVITY_KEY = "CAMERA_SENSITIVITY";
constexpr std::string_view INVERT_Y_KEY = "CAMERA_INVERT_Y";

float InRange(float sensitivity) {
    // std::clamp would pass NaN through, since its comparisons with NaN are false.
    if (std::isnan(sensitivity)) return 1;
    return std::clamp(sensitivity, CameraSettings::MIN_SENSITIVITY, CameraSettings::MAX_SENSITIVITY);
}

struct Values {
    float sensitivity = InRange(SaveUtils::LoadOr(SENSITIVITY_KEY, 1.0f));
    bool invertY = SaveUtils::LoadOr(INVERT_Y_KEY, false);
    bool dirty = false;
};

ProcessWide<Values> s_values;

} // namespace

float CameraSettings::Sensitivity() {
    return s_values->sensitivity;
}

void CameraSettings::SetSensitivity(float sensitivity) {
    sensitivity = InRange(sensitivity);
    // Compared after clamping, so asking for 5 when 3 is already set marks nothing dirty.
    if (Approximately(sensitivity, s_values->sensitivity)) return;
    s_values->sensitivity = sensitivity;
    s_values->dirty = true;
}

bool CameraSettings::InvertY() {
    return s_values->invertY;
}

void CameraSettings::SetInvertY(bool invert) {
    // The |= keeps a change still waiting to be saved when this call sets the same value again.
    s_values->dirty |= std::exchange(s_values->invertY, invert) != invert;
}

void CameraSettings::SaveIfChanged() {
    if (!std::exchange(s_values->dirty, false)) return;
    SaveUtils::Save(SENSITIVITY_KEY, s_values->sensitivity);
    SaveUtils::Save(INVERT_Y_KEY, s_values->invertY);
}

} // namespace pimlet
