/*
 * Ties each channel's slider to its audio bus. Initialize shows the saved volume, connects the
 * slider and applies the value once, and OnDisable writes the values back. Sliders and save file
 * hold percent, while the bus gets a fraction, so 80 becomes 0.8.
 */
#include "ui/settings/sound_settings.h"

#include "core/saves/save_utils.h"
#include "engine/audio/audio.h"
#include "engine/canvas/controls/slider.h"
#include "engine/content/fields.h"

namespace pimlet {

void SoundSettings::Describe(Fields& fields) {
    fields("defaultVolume", m_defaultVolume);
    for (Channel& channel : m_channels) fields.Required(channel.field, channel.slider);
}

void SoundSettings::Initialize() {
    for (const Channel& channel : m_channels) {
        // The bus is looked up once and kept in the handler. If it is not found, the slider still
        // moves and is saved, but changes no volume.
        const auto apply = [bus = Audio::FindBus(fmt::format("vca:/{}", channel.busName))](float percent) {
            if (bus) Audio::SetVolume(*bus, percent / 100);
        };
        channel.slider->ShowValue(SavedPercent(channel));
        channel.slider->Changed.Connect(this, apply);
        apply(channel.slider->Value());
    }
}

// A volume out of the slider's range is as damaged as one that is not a number, and is not quietly made its nearest
// end.
float SoundSettings::SavedPercent(const Channel& channel) const {
    const float fallback = m_defaultVolume * 100;
    const float percent = SaveUtils::LoadOr(channel.saveKey, fallback);
    // A NaN fails both comparisons and so takes the fallback too, which is 80 for a default volume
    // of 0.8.
    if (percent >= 0 && percent <= 100) return percent;
    Log::Error("[Save] Failed to load '{}' from {}: {} is no volume from 0 to 100, so it is {}", channel.saveKey,
               SaveUtils::SaveFilePath(), percent, fallback);
    return fallback;
}

void SoundSettings::OnDisable() {
    for (const Channel& channel : m_channels) SaveUtils::Save(channel.saveKey, channel.slider->Value());
}

Slider* SoundSettings::SliderTemplate() const {
    return m_channels.back().slider.Get();
}

} // namespace pimlet
