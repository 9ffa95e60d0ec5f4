/*
 * Gives the game one static front to the shared mixer, which holds the device, sound library,
 * volumes and signal used here. Opening picks a device, and without one the game runs silent.
 * One-shots make a local instance, place it if asked, and then start and release it. Lookups go by
 * event or bank name, and have a plain answer for an unknown one.
 */
#include "engine/audio/audio.h"

#include "engine/audio/mixer.h"
#include "engine/audio/sound_instance.h"
#include "engine/base/enum_names.h"
#include "engine/base/log.h"

namespace pimlet {
namespace {

void PlayToEnd(SoundInstance& sound) {
    sound.Start();
    sound.Release();
}

} // namespace

void Audio::Open(Output output) {
    // Closing first drops the old device before another opens, and lets None mean silence.
    Close();
    if (output == Output::None) return;
    Mixer::Get().SetDevice(output == Output::Speakers ? SoundDevice::OpenSpeakers() : SoundDevice::OpenLoopback());
    if (!HasOutput()) Log::Info("[Audio] No sound device: the game is silent");
}

void Audio::Close() {
    Mixer::Get().SetDevice(nullptr);
}

bool Audio::HasOutput() {
    return Mixer::Get().Device() != nullptr;
}

bool Audio::LoadBank(std::string_view name) {
    const auto& banks = Mixer::Get().Library().banks;
    const auto bank = banks.find(name);
    if (bank == banks.end()) {
        Log::Error("[Audio] There is no bank {}", name);
        return false;
    }
    // True tells that the bank exists, while IsLoading tells whether sounds are still being
    // preloaded.
    Mixer::Get().Preload(bank->second);
    return true;
}

std::vector<std::string> Audio::BankNames() {
    std::vector<std::string> names;
    for (const auto& [name, sounds] : Mixer::Get().Library().banks) names.push_back(name);
    return names;
}

bool Audio::IsLoading() {
    return Mixer::Get().IsPreloading();
}

void Audio::UseBankFolder(const std::filesystem::path& folder) {
    Mixer::Get().UseBankFolder(folder);
}

bool Audio::HasEvent(const SoundEvent& event) {
    return Mixer::Get().Library().Find(event.Name()) != nullptr;
}

int Audio::LengthInMilliseconds(const SoundEvent& event) {
    const auto info = Mixer::Get().Library().Find(event.Name());
    if (!info || info->takes.empty()) return 0;
    // The first take stands for the event. Multiplying by 1000.0 first keeps fractions until the
    // rounding, and as many frames as half the sample rate give 500.
    return RoundToInt(info->takes.front().frames * 1000.0 / SoundInfo::SAMPLE_RATE);
}

const SongAnalysis* Audio::FindAnalysis(const SoundEvent& song) {
    const auto info = Mixer::Get().Library().Find(song.Name());
    // An analysis without a tempo above 0 counts as none.
    return info && info->analysis.bpm > 0 ? &info->analysis : nullptr;
}

void Audio::PlayOneShot(const SoundEvent& event) {
    SoundInstance sound(event);
    PlayToEnd(sound);
}

void Audio::PlayOneShot(const SoundEvent& event, Vec3 position) {
    SoundInstance sound(event);
    // Set before the start, so that the sound does not begin elsewhere.
    sound.SetPosition(position);
    PlayToEnd(sound);
}

void Audio::PlayOneShotAttached(const SoundEvent& event, Ref<SceneObject> source) {
    SoundInstance sound(event);
    sound.AttachTo(source);
    PlayToEnd(sound);
}

std::optional<SoundBus> Audio::FindBus(std::string_view path) {
    constexpr std::string_view SCHEME = "vca:/";
    // Just the part after the scheme is parsed as a bus name. A path without the scheme names no
    // bus.
    return path.starts_with(SCHEME) ? ParseEnum<SoundBus>(path.substr(SCHEME.size())) : std::nullopt;
}

float Audio::Volume(SoundBus bus) {
    return Mixer::Get().Volume(bus);
}

void Audio::SetVolume(SoundBus bus, float volume) {
    // NaN becomes silence here, as clamping cannot be relied on to remove it. Other values are
    // held to 0 to 1, so 1.5 is stored as 1.
    Mixer::Get().Volume(bus) = std::isnan(volume) ? 0 : Clamp01(volume);
}

Signal<const SoundEvent&>& Audio::Started() {
    return Mixer::Get().Started;
}

void Audio::Update() {
    Mixer::Get().Update();
}

void Audio::Render(std::span<float> samples) {
    // Without a device the samples are left as they were.
    if (SoundDevice* device = Mixer::Get().Device()) device->Render(samples);
}

} // namespace pimlet
