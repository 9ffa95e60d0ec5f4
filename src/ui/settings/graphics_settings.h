// The graphics tab: frame-rate cap, quality, anti-aliasing and reduced flashing. A choice applies at once, and is saved
// when the tab closes.
#pragma once

#include <span>

#include "engine/scene/component.h"

namespace pimlet {

class Selector;
class Switch;
class WindowSettings;

class GraphicsSettings : public Component {
public:
    static constexpr std::string_view FRAMERATE_INDEX_KEY = "SETTINGS_FRAMERATE_INDEX";
    static constexpr std::string_view ANTIALIASING_KEY = "SETTINGS_ANTIALIASING";
    // Both minimums are inclusive.
    static constexpr int ANDROID_60FPS_MIN_MEMORY_MB = 5500, ANDROID_60FPS_MIN_CORES = 8;

    // The indices 1, 2 and 3 give 2, 4 and 8 samples. Any other index gives 1, which is no
    // multisampling.
    static int GetAntialiasingValue(int index) { return index >= 1 && index <= 3 ? 1 << index : 1; }
    static int DefaultPhoneFramerate(int memoryMb, int cores, double refreshRate);

    void Describe(Fields& fields) override;
    void Initialize();

    // The settings page passes this switch on as the original for the switch row of the controls
    // tab.
    Switch* SwitchTemplate() const;

private:
    void OnDisable() override;

    std::span<const int> FramerateValues() const;
    int DefaultFramerateIndex() const;
    void RetitleItems();
    void SetFramerate(int index);
    void SetTextureQuality(int index);
    void SetAntialiasing(int index);
    void KeepFramerateAcrossConnections();

    // A position in the list, not a rate: with the list below, 2 is 60.
    int m_defaultFramerateIndex = 2;
    std::vector<int> m_framerateValues{-1, 30, 60, 120}; // below 1 is no cap
    std::vector<int> m_androidFramerateValues{30, 60, 120};
    Ref<WindowSettings> m_windowSettings;
    Ref<Selector> m_framerateSelector, m_textureQualitySelector, m_antialiasingSelector;
    Ref<Switch> m_reduceFlashingSwitch;

    // The last rate that SetFramerate applied, kept so that it can be put back after a connection
    // changes state.
    int m_targetFramerate = -1;
};

} // namespace pimlet
