// The sound tab: a slider from 0 to 100 for each of the five volumes, saved when the tab closes.
#pragma once

#include <array>

#include "engine/scene/component.h"

namespace pimlet {

class Slider;

class SoundSettings : public Component {
public:
    void Describe(Fields& fields) override;
    void Initialize();

    Slider* SliderTemplate() const;

private:
    struct Channel {
        std::string_view field, saveKey, busName;
        Ref<Slider> slider;
    };

    void OnDisable() override;
    float SavedPercent(const Channel& channel) const;

    float m_defaultVolume = 0.8f;
    std::array<Channel, 5> m_channels{{
        {"masterVolumeSlider", "MASTER_VOLUME", "Master"},
        {"musicVolumeSlider", "MUSIC_VOLUME", "Music"},
        {"sfxVolumeSlider", "SFX_VOLUME", "Sfx"},
        {"voiceVolumeSlider", "VOICE_VOLUME", "Voice"},
        {"uiVolumeSlider", "UI_VOLUME", "UI"},
    }};
};

} // namespace pimlet
