/*
 * Keeps a playing's state and timeline apart from the device channel that makes it heard. Start,
 * Stop and Seek change the state, Advance moves time and fade along by the clock, and Sound then
 * opens, updates or drops the channel to match. A dropped channel loses nothing, because the next
 * Sound opens another at the current time.
 */
#include "engine/audio/voice.h"

#include <limits>

#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"

namespace pimlet {
namespace {

constexpr float INAUDIBLE = 0.001f;

// A sound that became audible this soon after its start is played whole, since its attack is most of its character.
constexpr double LATE_START = 0.05;

} // namespace

Voice::Voice(std::shared_ptr<const SoundInfo> info)
    : m_info(std::move(info)), m_parameters(m_info->parameters.size(), 1.0f) {}

void Voice::Start(size_t take) {
    // A position survives only if Seek set it while the voice was stopped; starting a voice that
    // still plays rewinds it.
    if (IsPlaying() || !m_hasSought) m_time = 0;
    // A sound that is caught in its fade-out comes back from there.
    if (m_info->fadeIn <= 0) m_fade = 1;
    m_state = State::Playing;
    m_take = take;
    m_hasSought = false;
    m_advancedAt = Clock::RealTime();
    // The spread is in semitones either way: 12 gives a factor between 0.5 and 2.
    m_detune = std::exp2(Random::Shared().Range(-1.0f, 1.0f) * m_info->pitchSpread / 12);
    DropChannel();
}

void Voice::Stop(bool atOnce) {
    if (!IsPlaying()) return;
    // With a fade-out the voice still counts as playing, and Advance calls back with true once the
    // fade reaches 0.
    m_state = State::FadingOut;
    if (!atOnce && m_info->fadeOut > 0) return;
    m_state = State::Stopped;
    m_fade = 0;
    DropChannel();
}

void Voice::Seek(double seconds) {
    m_time = std::max(0.0, seconds);
    // In a take of 10 s, seeking to 25 s lands at 5 s if it loops and at the end, 10 s, if not.
    m_time = m_info->loops ? std::fmod(m_time, Length()) : std::min(m_time, Length());
    // Otherwise the next Advance would add the time from before the seek.
    m_advancedAt = Clock::RealTime();
    m_hasSought = !IsPlaying();
    DropChannel();
}

void Voice::Advance() {
    if (!IsPlaying()) return;
    const double now = Clock::RealTime(), elapsed = now - std::exchange(m_advancedAt, now);
    // Copied while the object exists, so that the last place remains when it is gone.
    if (m_source) m_position = m_source->Position();

    const bool isFadingOut = m_state == State::FadingOut;
    const float fadeTime = isFadingOut ? m_info->fadeOut : m_info->fadeIn;
    // A fade of 2 s moves by 0.25 in 0.5 s.
    if (fadeTime > 0) m_fade = MoveTowards(m_fade, isFadingOut ? 0.0f : 1.0f, static_cast<float>(elapsed) / fadeTime);
    if (isFadingOut && m_fade <= 0) return Stop(true);

    m_time += elapsed * Pitch();
    if (m_info->loops) {
        m_time = std::fmod(m_time, Length());
    } else if (m_time >= Length()) {
        m_time = Length();
        // Unlike Stop, this keeps the channel, so that the device can play out what it still
        // holds; IsFinished waits for that.
        m_state = State::Stopped;
    }
}

void Voice::SetParameter(std::string_view name, float value) {
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_info->parameters[i].name == name) m_parameters[i] = value;
    }
}

void Voice::PlaceAt(Vec3 position) {
    m_source = nullptr;
    m_position = position;
}

void Voice::AttachTo(Ref<SceneObject> source) {
    m_source = source;
    if (m_source) m_position = m_source->Position();
}

void Voice::Sound(SoundDevice& device, ChannelMix mix) {
    if (m_info->takes.empty() || !IsPlaying()) return;
    mix.gain *= Volume();
    mix.pitch *= Pitch();
    // Time runs on in Advance, so a voice that becomes audible again joins in where it would have
    // been.
    if (mix.gain < INAUDIBLE) return DropChannel();
    if (m_channel) return m_channel->Update(m_time, mix);

    m_channel = device.OpenChannel(*m_info, m_take);
    if (m_channel) m_channel->PlayFrom(m_time < LATE_START ? 0 : m_time, mix);
}

double Voice::Length() const {
    // An infinite length leaves times unchanged in fmod and min, so an event without takes runs
    // silently until it is stopped.
    if (m_info->takes.empty()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(m_info->takes[m_take].frames) / SoundInfo::SAMPLE_RATE;
}

float Voice::Pitch() const {
    float pitch = m_detune;
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        pitch *= Lerp(m_info->parameters[i].pitchAtZero, m_info->parameters[i].pitchAtOne, m_parameters[i]);
    }
    return pitch;
}

float Voice::Volume() const {
    // The fade is squared: halfway through, the gain is a quarter.
    float volume = m_info->volume * m_fade * m_fade;
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        volume *= Lerp(m_info->parameters[i].volumeAtZero, m_info->parameters[i].volumeAtOne, m_parameters[i]);
    }
    return volume;
}

} // namespace pimlet
