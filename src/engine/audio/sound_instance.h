// One playing of a sound event that its owner can stop, move and seek. The sound fades out when the instance is
// destroyed or replaced. An instance of an unset or unknown event is empty, and ignores everything.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/sound_event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class SceneObject;
class Voice;

class SoundInstance {
public:
    enum class StopMode { FadeOut, Immediate };

    SoundInstance() = default;
    explicit SoundInstance(const SoundEvent& event);
    SoundInstance(SoundInstance&&) = default;
    SoundInstance& operator=(SoundInstance&& other) noexcept;
    ~SoundInstance() { Stop(); }

    explicit operator bool() const { return m_voice != nullptr; }

    // Plays from the beginning, or from a timeline position that was set while it was stopped.
    void Start();
    void Stop(StopMode mode = StopMode::FadeOut);

    // Empties the instance and lets the sound play on to its end.
    void Release() { m_voice.reset(); }

    // True through a fade-out too.
    bool IsPlaying() const;

    // In milliseconds.
    int TimelinePosition() const;
    void SetTimelinePosition(int milliseconds);

    void SetPosition(Vec3 position);

    // Follows the object, and stays where it was last seen once that is gone.
    void AttachTo(Ref<SceneObject> source);

    // A value from 0 to 1 for one of the event's authored parameters.
    void SetParameter(std::string_view name, float value);

private:
    std::shared_ptr<Voice> m_voice;
};

} // namespace pimlet
