// Runs the playing voices, and decides how loud each is and from which side it comes. `Audio` and `SoundInstance`
// are its public faces.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/audio/bank/sound_library.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_event.h"
#include "engine/audio/voice.h"
#include "engine/base/signal.h"

namespace pimlet {

class Mixer {
public:
    // Sides are judged from the camera, but distances from the player, so that zooming out does not mute the town.
    struct Ears {
        Vec3 position;
        Quat rotation;
        Vec3 distanceOrigin;
    };

    static Mixer& Get();
    ~Mixer();

    const SoundLibrary& Library();
    void UseBankFolder(const std::filesystem::path& folder);
    void Preload(const std::vector<std::shared_ptr<const SoundInfo>>& sounds);
    bool IsPreloading() const { return !m_toPreload.empty(); }

    SoundDevice* Device() const { return m_device.get(); }
    void SetDevice(std::unique_ptr<SoundDevice> device);

    // Null for an unset event, and for an unknown one, which is logged once.
    std::shared_ptr<Voice> CreateVoice(const SoundEvent& event);
    void Start(const std::shared_ptr<Voice>& voice);
    void Update();

    float& Volume(SoundBus bus) { return m_volumes[static_cast<size_t>(bus)]; }
    void SetEars(const Ears& ears) { m_ears = ears; }

    Signal<const SoundEvent&> Started;

private:
    size_t PickTake(const SoundInfo& info);
    ChannelMix MixOf(const Voice& voice);
    void Place(const SoundInfo& info, Vec3 position, ChannelMix& mix) const;
    void Duck(const Voice& voice, ChannelMix& mix) const;

    std::optional<SoundLibrary> m_library;
    std::unique_ptr<SoundDevice> m_device;
    std::deque<std::shared_ptr<const SoundInfo>> m_toPreload;
    std::vector<std::shared_ptr<Voice>> m_voices;
    std::unordered_map<const SoundInfo*, size_t> m_lastTakes;
    std::set<std::string> m_reportedMissing;
    std::array<float, SOUND_BUS_COUNT> m_volumes{1, 1, 1, 1, 1};
    Ears m_ears;
};

} // namespace pimlet
