// The game's sound: banks, one-shots and volume controls. Without a device nothing is decoded or heard, but sounds
// still run their course on the clock.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_bus.h"
#include "engine/audio/sound_event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/signal.h"

namespace pimlet {

class SceneObject;
struct SongAnalysis;

class Audio {
public:
    enum class Output { None, Speakers, Loopback };

    // Until this is called there is no output. A machine without speakers carries on with none.
    static void Open(Output output);
    static void Close();
    static bool HasOutput();

    // A bank is a file of content/sounds, or "songs". Every event can be played at any time; loading its bank only
    // decodes it ahead, a little each frame. False, with a line in the log, for a bank that does not exist.
    static bool LoadBank(std::string_view name);
    static std::vector<std::string> BankNames();
    static bool IsLoading();

    // Takes banks from another folder than the build's. Call it before anything plays.
    static void UseBankFolder(const std::filesystem::path& folder);

    static bool HasEvent(const SoundEvent& event);
    static int LengthInMilliseconds(const SoundEvent& event);

    // Null for anything but a song.
    static const SongAnalysis* FindAnalysis(const SoundEvent& song);

    // Without a position, or when the event has no range, a sound is heard the same from everywhere.
    static void PlayOneShot(const SoundEvent& event);
    static void PlayOneShot(const SoundEvent& event, Vec3 position);
    static void PlayOneShotAttached(const SoundEvent& event, Ref<SceneObject> source);

    // Finds a volume control by its path, such as "vca:/Music". Volumes run from 0 to 1.
    static std::optional<SoundBus> FindBus(std::string_view path);
    static float Volume(SoundBus bus);
    static void SetVolume(SoundBus bus, float volume);

    // Fires whenever an event starts, heard or not.
    static Signal<const SoundEvent&>& Started();

    // The frame loop calls this.
    static void Update();

    // With the loopback output: mixes the next samples, left and right interleaved, at 44.1 kHz.
    static void Render(std::span<float> samples);
};

} // namespace pimlet
