/*
 * Plays takes through OpenAL, to the speakers or into the samples handed to `Render`.
 * `OpenChannel` chooses by length: a short take plays from one decoded buffer, which `State` keeps
 * and channels share, and a long one is decoded piece by piece into a queue. Both kinds build on
 * `SourceChannel`, which owns the source and its filter and applies the mix. The context belongs
 * to `State`, so channels have to be gone before it is.
 */
#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>

#include "engine/audio/system_sound_messages.h"
#include "engine/audio/vorbis_reader.h"

namespace pimlet {
namespace {

constexpr int RATE = SoundInfo::SAMPLE_RATE;
// 352,800 frames, or eight seconds. A take of exactly this length still counts as short.
constexpr uint32_t LONGEST_PRELOADED_FRAMES = 8 * RATE;

bool IsStreamed(const SoundTake& take) {
    return take.frames > LONGEST_PRELOADED_FRAMES;
}

// OpenAL copies the samples, so the vector may go afterwards. The caller has to delete the buffer.
ALuint MakeBuffer(const std::vector<int16_t>& samples, int channels) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), RATE);
    return buffer;
}

class SourceChannel : public SoundChannel {
public:
    explicit SourceChannel(ALuint source) : m_source(source) {
        // Positions count from the listener, as the pan has already been worked out relative to
        // the ears.
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alGenFilters(1, &m_filter);
        alFilteri(m_filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }

    ~SourceChannel() override {
        alDeleteSources(1, &m_source);
        alDeleteFilters(1, &m_filter);
    }

    bool IsSounding() const override { return Query(AL_SOURCE_STATE) == AL_PLAYING; }

protected:
    ALint Query(ALenum property) const {
        ALint value = 0;
        alGetSourcei(m_source, property, &value);
        return value;
    }

    void Apply(const ChannelMix& mix) {
        alSourcef(m_source, AL_GAIN, mix.gain);
        alSourcef(m_source, AL_PITCH, mix.pitch);
        // A muffle of 0 keeps the highs whole, 0.5 leaves a tenth of them and 1 a hundredth.
        alFilterf(m_filter, AL_LOWPASS_GAINHF, std::pow(0.01f, mix.muffle));
        // The source takes a copy of the filter's settings, so a change is heard only after
        // attaching it again.
        alSourcei(m_source, AL_DIRECT_FILTER, static_cast<ALint>(m_filter));

        // A mono sound moves along an arc before the listener, and a stereo one turns as a pair.
        constexpr float PAIR_HALF_ANGLE = std::numbers::pi_v<float> / 4, WIDEST_ANGLE = 0.9f;
        const float angle = mix.pan * WIDEST_ANGLE;
        // Straight ahead is -z. A pan of 1 gives 0.9 radians, which is about (0.78, 0, -0.62).
        alSource3f(m_source, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
        // Stereo angles run counterclockwise, so subtracting turns the pair to the right.
        const std::array pair{PAIR_HALF_ANGLE - angle / 2, -PAIR_HALF_ANGLE - angle / 2};
        alSourcefv(m_source, AL_STEREO_ANGLES, pair.data());
    }

    ALuint m_source;

private:
    ALuint m_filter = 0;
};

class PreloadedChannel : public SourceChannel {
public:
    PreloadedChannel(ALuint source, ALuint buffer, bool loops) : SourceChannel(source) {
        alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(m_source, AL_LOOPING, loops);
    }

    void PlayFrom(double seconds, const ChannelMix& mix) override {
        Apply(mix);
        alSourceRewind(m_source);
        alSourcef(m_source, AL_SEC_OFFSET, static_cast<float>(seconds));
        alSourcePlay(m_source);
    }

    // The place is ignored: a take that lies whole in its buffer cannot run dry, and drift is not
    // corrected.
    void Update(double, const ChannelMix& mix) override { Apply(mix); }
};

// Keeps up to eight chunks of a fifth of a second queued, 1.6 seconds in all. `m_queueStartFrame`
// is the place in the song of the queue's first frame, and moves on as played chunks leave.
class StreamedChannel : public SourceChannel {
public:
    StreamedChannel(ALuint source, const SoundInfo& info, size_t take)
        : SourceChannel(source), m_reader(ReadSoundTake(info, take)), m_channels(info.channels), m_loops(info.loops) {}

    // Must happen here, while the queue still exists and before the base class deletes the source.
    ~StreamedChannel() override { Flush(); }

    void PlayFrom(double seconds, const ChannelMix& mix) override {
        Flush();
        m_queueStartFrame = std::llround(seconds * RATE);
        m_reader.Seek(m_queueStartFrame);
        m_driftingFrames = 0;
        Refill();
        Apply(mix);
        alSourcePlay(m_source);
    }

    void Update(double seconds, const ChannelMix& mix) override {
        // Silence after the last chunk is the natural end. Silence with more to decode means the
        // queue emptied too early, so playing resumes at the current place.
        const bool hasRunDry = !IsSounding() && !m_isDrained;
        if (hasRunDry || HasDrifted(seconds)) return PlayFrom(seconds, mix);
        for (ALint played = Query(AL_BUFFERS_PROCESSED); played > 0; --played) DropOldest();
        Refill();
        Apply(mix);
    }

private:
    static constexpr size_t CHUNK_FRAMES = RATE / 5, QUEUE_LENGTH = 8;
    static constexpr double MAX_DRIFT = 0.08;
    static constexpr int DRIFT_PATIENCE_FRAMES = 30;

    struct Chunk {
        ALuint buffer;
        int64_t frames;
    };

    // Everyone must hear a song at the same moment, but one slow frame is no reason to skip.
    bool HasDrifted(double seconds) {
        // `m_queueStartFrame` does not wrap with a loop, so there it is no longer a place in the
        // take.
        if (m_loops || !IsSounding()) return false;
        // The offset counts from the start of the queue, played chunks included, so this is right
        // before they are dropped. A start of 88,200 and an offset of 4,410 give 2.1 seconds.
        const double heard = static_cast<double>(m_queueStartFrame + Query(AL_SAMPLE_OFFSET)) / RATE;
        // A single frame within the limit starts the count afresh; only an unbroken run of more
        // than 30 leads to a jump.
        m_driftingFrames = std::abs(heard - seconds) > MAX_DRIFT ? m_driftingFrames + 1 : 0;
        return m_driftingFrames > DRIFT_PATIENCE_FRAMES;
    }

    void Refill() {
        while (m_queue.size() < QUEUE_LENGTH) {
            std::vector<int16_t> samples = m_reader.Read(CHUNK_FRAMES);
            // Nothing read means the end of the take, so a loop goes on from its start. If that
            // gives nothing either, the check below ends the filling.
            if (samples.empty() && m_loops) {
                m_reader.Seek(0);
                samples = m_reader.Read(CHUNK_FRAMES);
            }
            m_isDrained = samples.empty();
            if (m_isDrained) return;
            m_queue.push_back({MakeBuffer(samples, m_channels), std::ssize(samples) / m_channels});
            alSourceQueueBuffers(m_source, 1, &m_queue.back().buffer);
        }
    }

    void DropOldest() {
        alSourceUnqueueBuffers(m_source, 1, &m_queue.front().buffer);
        alDeleteBuffers(1, &m_queue.front().buffer);
        m_queueStartFrame += m_queue.front().frames;
        m_queue.pop_front();
    }

    void Flush() {
        alSourceStop(m_source);
        // Detaches the whole queue; OpenAL refuses to delete buffers that a source still holds.
        alSourcei(m_source, AL_BUFFER, 0);
        for (const Chunk& chunk : m_queue) alDeleteBuffers(1, &chunk.buffer);
        m_queue.clear();
    }

    VorbisReader m_reader;
    int m_channels;
    bool m_loops;
    bool m_isDrained = false;
    std::deque<Chunk> m_queue;
    int64_t m_queueStartFrame = 0;
    int m_driftingFrames = 0;
};

} // namespace

struct SoundDevice::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Keyed by the take's address, so a buffer is found again only through the same `SoundInfo`.
    std::map<const SoundTake*, ALuint> buffers;

    static std::unique_ptr<State> Open(ALCdevice* device, const ALCint* attributes) {
        if (!device) return nullptr;
        auto state = std::make_unique<State>();
        // Stored before anything can fail, so that the destructor closes the device when there is
        // no context.
        state->device = device;
        state->context = alcCreateContext(device, attributes);
        if (!state->context || !alcMakeContextCurrent(state->context)) return nullptr;
        alDistanceModel(AL_NONE);
        return state;
    }

    // Deleting buffers needs the context current, and the device can close only after its context
    // is destroyed.
    ~State() {
        for (const auto& [take, buffer] : buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
    }

    ALuint BufferOf(const SoundInfo& info, size_t take) {
        ALuint& buffer = buffers[&info.takes[take]];
        // 0 is what the map puts in for a new take, and is no name of a real buffer.
        if (buffer == 0) {
            buffer = MakeBuffer(VorbisReader(ReadSoundTake(info, take)).Read(info.takes[take].frames), info.channels);
        }
        return buffer;
    }
};

SoundDevice::SoundDevice(std::unique_ptr<State> state) : m_state(std::move(state)) {}

SoundDevice::~SoundDevice() = default;

std::unique_ptr<SoundDevice> SoundDevice::OpenSpeakers() {
    SilenceSystemSoundMessages();
    auto state = State::Open(alcOpenDevice(nullptr), nullptr);
    return std::unique_ptr<SoundDevice>(state ? new SoundDevice(std::move(state)) : nullptr);
}

std::unique_ptr<SoundDevice> SoundDevice::OpenLoopback() {
    SilenceSystemSoundMessages();
    const ALCint format[] = {ALC_FREQUENCY,  RATE, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                             ALC_FLOAT_SOFT, 0};
    auto state = State::Open(alcLoopbackOpenDeviceSOFT(nullptr), format);
    return std::unique_ptr<SoundDevice>(state ? new SoundDevice(std::move(state)) : nullptr);
}

void SoundDevice::Preload(const SoundInfo& info) {
    for (size_t take = 0; take < info.takes.size(); ++take) {
        if (!IsStreamed(info.takes[take])) m_state->BufferOf(info, take);
    }
}

std::unique_ptr<SoundChannel> SoundDevice::OpenChannel(const SoundInfo& info, size_t take) {
    ALuint source = 0;
    alGenSources(1, &source);
    // The name stays 0 when OpenAL has no source left to give.
    if (source == 0) return nullptr;
    if (IsStreamed(info.takes[take])) return std::make_unique<StreamedChannel>(source, info, take);
    return std::make_unique<PreloadedChannel>(source, m_state->BufferOf(info, take), info.loops);
}

void SoundDevice::Render(std::span<float> samples) {
    // OpenAL counts frames, not floats: 2,048 floats are 1,024 frames.
    alcRenderSamplesSOFT(m_state->device, samples.data(), static_cast<ALCsizei>(samples.size() / 2));
}

} // namespace pimlet
