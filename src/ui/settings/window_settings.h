// The rows of the graphics tab that only a desktop has: resolution, screen mode and vsync. Each is saved as it changes.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Selector;
class Switch;

class WindowSettings : public Component {
public:
    static constexpr std::string_view WIDTH_KEY = "SETTINGS_SCREEN_WIDTH", HEIGHT_KEY = "SETTINGS_SCREEN_HEIGHT";
    static constexpr std::string_view SCREEN_MODE_KEY = "SETTINGS_SCREEN_MODE", VSYNC_KEY = "SETTINGS_VSYNC";

    void Describe(Fields& fields) override;
    void Initialize();

private:
    // The player may have dragged the window to another size since the tab was last open, or while it is.
    void OnEnable() override { ListResolutions(); }
    void OnUpdate() override;
    void ApplyStored();
    void ListResolutions();
    void SetResolution(int index);
    void SetScreenMode(int index);
    void SetVSync(bool on);

    Ref<Selector> m_resolutionDropdown, m_screenModeSelector;
    Ref<Switch> m_vsyncSwitch;
    std::vector<IVec2> m_resolutions;
    IVec2 m_listedFor{0};
};

} // namespace pimlet
