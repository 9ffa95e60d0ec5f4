/*
 * Keeps the started voices and works out the mix that each one's channel plays with. `Start` picks
 * a take and lists the voice. `Update` then decodes some waiting sounds, advances the voices,
 * sends the unfinished ones their mix and removes the rest. Voices advance without a device too,
 * but then no mix is made.
 */
#include "engine/audio/mixer.h"

#include "engine/base/application.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/base/random.h"

namespace pimlet {
namespace {

constexpr int PRELOADS_PER_FRAME = 16;

// A sound this close to the ears has no clear side.
constexpr float SIDELESS_DISTANCE = 1.5f;

ProcessWide<Mixer> s_mixer;

} // namespace

Mixer& Mixer::Get() {
    return *s_mixer;
}

Mixer::~Mixer() {
    // Instances may outlive the mixer, but their channels may not outlive the device.
    for (const auto& voice : m_voices) voice->Stop(true);
    SetDevice(nullptr);
}

const SoundLibrary& Mixer::Library() {
    if (!m_library) UseBankFolder(Application::BuildDir() / "sounds");
    return *m_library;
}

void Mixer::UseBankFolder(const std::filesystem::path& folder) {
    m_library = SoundLibrary::Read(folder);
}

void Mixer::Preload(const std::vector<std::shared_ptr<const SoundInfo>>& sounds) {
    // Requests made without a device are dropped, not kept for later.
    if (m_device) m_toPreload.insert(m_toPreload.end(), sounds.begin(), sounds.end());
}

void Mixer::SetDevice(std::unique_ptr<SoundDevice> device) {
    // The channels must go first, because the assignment below destroys the device they play on.
    for (const auto& voice : m_voices) voice->DropChannel();
    // `Update` uses the device whenever this list has entries, so it must be empty before the
    // device can become null.
    m_toPreload.clear();
    m_device = std::move(device);
}

std::shared_ptr<Voice> Mixer::CreateVoice(const SoundEvent& event) {
    if (!event) return nullptr;
    if (auto info = Library().Find(event.Name())) return std::make_shared<Voice>(std::move(info));
    if (m_reportedMissing.insert(event.Name()).second) Log::Warning("[Audio] There is no event {}", event.Name());
    return nullptr;
}

void Mixer::Start(const std::shared_ptr<Voice>& voice) {
    voice->Start(PickTake(voice->Info()));
    // A voice restarted while it plays is still listed; a second entry would advance it twice a
    // frame.
    if (std::ranges::find(m_voices, voice) == m_voices.end()) m_voices.push_back(voice);
    Started(SoundEvent(voice->Info().path));
}

void Mixer::Update() {
    for (int i = 0; i < PRELOADS_PER_FRAME && IsPreloading(); ++i) {
        m_device->Preload(*m_toPreload.front());
        m_toPreload.pop_front();
    }

    // All voices advance before the first is mixed, since `Duck` reads the fades of the others.
    for (const auto& voice : m_voices) voice->Advance();
    for (const auto& voice : m_voices) {
        if (voice->IsFinished()) {
            voice->DropChannel();
        } else if (m_device) {
            voice->Sound(*m_device, MixOf(*voice));
        }
    }
    std::erase_if(m_voices, [](const auto& voice) { return voice->IsFinished(); });
}

// Never the same take twice running.
size_t Mixer::PickTake(const SoundInfo& info) {
    const int count = static_cast<int>(info.takes.size());
    if (count < 2) return 0;
    size_t& take = m_lastTakes[&info];
    // Steps on from the last take and wraps: of 3 takes, a step of 2 from take 1 gives (1 + 2) % 3
    // = 0.
    take = (take + Random::Shared().Range(1, count)) % count;
    return take;
}

ChannelMix Mixer::MixOf(const Voice& voice) {
    const SoundInfo& info = voice.Info();
    ChannelMix mix{.gain = Volume(SoundBus::Master)};
    // A sound on Master itself gets that volume once, not squared.
    if (info.bus != SoundBus::Master) mix.gain *= Volume(info.bus);
    if (info.IsPlaced() && voice.Position()) Place(info, *voice.Position(), mix);
    if (mix.gain > 0) Duck(voice, mix);
    return mix;
}

void Mixer::Place(const SoundInfo& info, Vec3 position, ChannelMix& mix) const {
    const float distance = glm::distance(position, m_ears.distanceOrigin);
    // With a range from 10 to 30, a distance of 20 gives 0.5, so a quarter of the gain is left.
    const float remoteness = InverseLerp(info.nearDistance, info.farDistance, distance);
    mix.gain *= (1 - remoteness) * (1 - remoteness);
    mix.muffle = 0.45f * remoteness;

    const Vec3 offset = glm::inverse(m_ears.rotation) * (position - m_ears.position);
    // Dividing by at least 1.5 draws close sounds to the middle: 0.3 straight to the right gives a
    // pan of 0.2.
    mix.pan = offset.x / std::max(glm::length(offset), SIDELESS_DISTANCE);
}

void Mixer::Duck(const Voice& voice, ChannelMix& mix) const {
    for (const auto& other : m_voices) {
        // Voices of one event share its description, so an event does not duck itself.
        if (&other->Info() == &voice.Info() || !other->IsPlaying()) continue;
        for (const SoundDuck& duck : other->Info().ducks) {
            if (!voice.Info().path.starts_with(duck.pathPrefix)) continue;
            // Half faded in, a duck to 0.4 gives 0.7. Gains of several ducks multiply, while only
            // the strongest muffle counts.
            mix.gain *= Lerp(1.0f, duck.volume, other->Fade());
            mix.muffle = std::max(mix.muffle, other->Info().muffle * other->Fade());
        }
    }
}

} // namespace pimlet
