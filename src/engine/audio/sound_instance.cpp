/*
 * Passes each call on to a voice that the mixer creates and this object holds by shared pointer.
 * Creating and starting go through the mixer, while the other calls act on the voice itself.
 * Without a voice they do nothing, or report silence and position 0.
 */
#include "engine/audio/sound_instance.h"

#include "engine/audio/mixer.h"

namespace pimlet {

SoundInstance::SoundInstance(const SoundEvent& event) : m_voice(Mixer::Get().CreateVoice(event)) {}

SoundInstance& SoundInstance::operator=(SoundInstance&& other) noexcept {
    // The old voice must be told to stop before its pointer is overwritten, since letting go of it
    // does not ask for a stop, as Release shows.
    Stop();
    m_voice = std::move(other.m_voice);
    return *this;
}

void SoundInstance::Start() {
    if (m_voice) Mixer::Get().Start(m_voice);
}

void SoundInstance::Stop(StopMode mode) {
    if (m_voice) m_voice->Stop(mode == StopMode::Immediate);
}

bool SoundInstance::IsPlaying() const {
    return m_voice && m_voice->IsPlaying();
}

int SoundInstance::TimelinePosition() const {
    return m_voice ? RoundToInt(m_voice->Time() * 1000) : 0;
}

void SoundInstance::SetTimelinePosition(int milliseconds) {
    if (m_voice) m_voice->Seek(milliseconds / 1000.0);
}

void SoundInstance::SetPosition(Vec3 position) {
    if (m_voice) m_voice->PlaceAt(position);
}

void SoundInstance::AttachTo(Ref<SceneObject> source) {
    if (m_voice) m_voice->AttachTo(source);
}

void SoundInstance::SetParameter(std::string_view name, float value) {
    if (m_voice) m_voice->SetParameter(name, value);
}

} // namespace pimlet
