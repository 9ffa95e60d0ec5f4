// The output that sounds are mixed into, and the samples that have been decoded for it. Distance and volume are the
// mixer's business: a channel only plays, pans and filters.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/audio/bank/sound_info.h"

namespace pimlet {

// How a channel sounds at this moment.
struct ChannelMix {
    float gain = 1;
    float pitch = 1;
    // How much of the highs is lost, from 0 to 1.
    float muffle = 0;
    // From -1 (left) to 1 (right).
    float pan = 0;
};

// One take sounding on the device. It falls silent when destroyed.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    virtual void PlayFrom(double seconds, const ChannelMix& mix) = 0;
    // Call every frame, with the place that the sound should have reached.
    virtual void Update(double seconds, const ChannelMix& mix) = 0;
    // The device runs a little behind the timeline, and is still playing the end when that is over.
    virtual bool IsSounding() const = 0;
};

class SoundDevice {
public:
    // The default output. Null when there is none.
    static std::unique_ptr<SoundDevice> OpenSpeakers();
    // A device that mixes only when `Render` asks it to.
    static std::unique_ptr<SoundDevice> OpenLoopback();
    ~SoundDevice();

    // Decodes the takes of a short sound ahead of its first play. Long ones are decoded while they play.
    void Preload(const SoundInfo& info);
    // Null when every channel is busy. A channel must not outlive its device.
    std::unique_ptr<SoundChannel> OpenChannel(const SoundInfo& info, size_t take);
    // Loopback only: mixes the next frames, left and right interleaved.
    void Render(std::span<float> samples);

private:
    struct State;
    explicit SoundDevice(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace pimlet
