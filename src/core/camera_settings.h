// The two camera options of the controls page, read from the save file at their first use.
#pragma once

namespace pimlet {

class CameraSettings {
public:
    static constexpr float MIN_SENSITIVITY = 0.2f;
    static constexpr float MAX_SENSITIVITY = 3.0f;

    static float Sensitivity();
    static void SetSensitivity(float sensitivity);
    static bool InvertY();
    static void SetInvertY(bool invert);

    static void SaveIfChanged();
};

} // namespace pimlet
