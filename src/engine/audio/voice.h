// The state of one playing of an event. Its timeline runs on the clock, and a channel of the device, while it has
// one, follows that timeline.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/bank/sound_info.h"
#include "engine/audio/sound_device.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class SceneObject;

class Voice {
public:
    explicit Voice(std::shared_ptr<const SoundInfo> info);

    const SoundInfo& Info() const { return *m_info; }

    void Start(size_t take);
    void Stop(bool atOnce);
    bool IsPlaying() const { return m_state != State::Stopped; }

    // Stopped, and the device has played the last of it.
    bool IsFinished() const { return !IsPlaying() && !(m_channel && m_channel->IsSounding()); }

    // In seconds.
    double Time() const { return m_time; }
    void Seek(double seconds);
    void Advance();

    // Where its fade in or out stands, from 0 to 1.
    float Fade() const { return m_fade; }
    void SetParameter(std::string_view name, float value);

    void PlaceAt(Vec3 position);
    void AttachTo(Ref<SceneObject> source);
    std::optional<Vec3> Position() const { return m_position; }

    // Makes it heard, with its own volume and pitch on top of the mix. An inaudible voice holds no channel.
    void Sound(SoundDevice& device, ChannelMix mix);
    void DropChannel() { m_channel.reset(); }

private:
    enum class State { Stopped, Playing, FadingOut };

    double Length() const;
    float Pitch() const;
    float Volume() const;

    std::shared_ptr<const SoundInfo> m_info;
    State m_state = State::Stopped;
    size_t m_take = 0;
    double m_time = 0;
    double m_advancedAt = 0;
    bool m_hasSought = false;
    float m_fade = 0;
    float m_detune = 1;
    std::vector<float> m_parameters;
    std::optional<Vec3> m_position;
    Ref<SceneObject> m_source;
    std::unique_ptr<SoundChannel> m_channel;
};

} // namespace pimlet
