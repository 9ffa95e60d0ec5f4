/*
 * Gathers the authored events into one list of SoundSources. ReadSoundSources loads each file and
 * passes it to ReadEffects, which yields many events, or ReadSong, which yields one. Both bind an
 * EventSettings to a Fields that the Recipe or Score reads along with its own keys, so Finish can
 * build the SoundInfo only after that read. Event paths must be unique across all files, which is
 * checked as the sources are added.
 */
#include "sound_baker/sound_source.h"

#include <filesystem>

#include "engine/audio/sound_event.h"
#include "engine/content/fields.h"

namespace pimlet::baker {
namespace {

struct ParameterSettings {
    Vec2 volume{1}, pitch{1};

    void Describe(Fields& fields) { fields("volume", volume)("pitch", pitch); }
};

// The keys that recipes, scores and snapshots share.
struct EventSettings {
    // Even a sound with no authored fade must not end in a click.
    SoundInfo info{.fadeOut = 0.1f};
    std::array<float, 2> range{};
    std::map<std::string, ParameterSettings> parameters;
    std::map<std::string, float> ducks;

    void Describe(Fields& fields) {
        fields("bus", info.bus)("volume", info.volume)("range", range)("pitchSpread", info.pitchSpread);
        fields("fadeIn", info.fadeIn)("fadeOut", info.fadeOut)("parameters", parameters);
        fields("duck", ducks)("muffle", info.muffle);
    }

    // Looping is passed in because recipes and scores decide it differently. The settings
    // themselves stay unchanged.
    SoundInfo Finish(std::string_view path, bool loops) const {
        SoundInfo result = info;
        result.path = SoundEvent(path).Name();
        result.loops = loops;
        result.nearDistance = range[0];
        result.farDistance = range[1];
        for (const auto& [name, ends] : parameters) {
            result.parameters.push_back({name, ends.volume.x, ends.volume.y, ends.pitch.x, ends.pitch.y});
        }
        for (const auto& [prefix, volume] : ducks) result.ducks.push_back({prefix, volume});
        return result;
    }
};

// The content without its comments and layout.
std::string Fingerprint(const Node& node) {
    // Braces keep the nesting distinct: a key volume with the text 0.5 becomes volume{0.5}, and
    // inside a parent step it becomes step{volume{0.5}}.
    std::string text = std::string(node.Key()) + '{';
    if (node.IsScalar()) return text + std::string(node.Text()) + '}';
    for (const Node& child : node.IsList() ? node.Items() : node.Entries()) text += Fingerprint(child);
    return text + '}';
}

SoundSource ReadEffect(const Node& node, const Node& defaults, const std::string& bank) {
    // The file's defaults are the starting values, and the event's own keys are then read over
    // them.
    auto settings = defaults.Or(EventSettings{});
    Fields fields = FieldsOf(settings);
    Recipe recipe;
    recipe.Read(node, fields);

    // The defaults are part of the fingerprint, so editing them changes that of every event in the
    // file.
    SoundSource source{
        bank, settings.Finish(node.Key(), recipe.loop > 0), {}, Fingerprint(defaults) + Fingerprint(node)};
    // Whether the event is placed is known only from the finished info, and the flag must be set
    // before the recipe is moved away.
    recipe.isMono = source.info.IsPlaced();
    if (!recipe.layers.empty()) {
        source.sound = std::move(recipe);
    } else if (source.info.ducks.empty()) {
        // An event without layers is accepted as a snapshot if it ducks something; its sound stays
        // empty.
        node.Fail("needs layers to play, or something to duck");
    }
    return source;
}

} // namespace

std::vector<SoundSource> ReadEffects(const Node& file, const std::string& bank) {
    std::vector<SoundSource> sources;
    for (const Node& event : file.Entries()) {
        if (event.Key() != "defaults") sources.push_back(ReadEffect(event, file["defaults"], bank));
    }
    return sources;
}

SoundSource ReadSong(const Node& file) {
    EventSettings settings;
    // Set before the read, so it serves as the default bus for songs.
    settings.info.bus = SoundBus::Music;
    std::string path;
    Fields fields = FieldsOf(settings);
    Score score;
    score.Read(file, fields.Required("event", path));
    return {"songs", settings.Finish(path, score.loops), score, Fingerprint(file)};
}

std::vector<SoundSource> ReadSoundSources() {
    std::vector<SoundSource> sources;
    std::map<std::string, std::string> definedIn;
    const auto add = [&](SoundSource source, const std::string& file) {
        // emplace leaves an existing entry alone, so on a duplicate first->second still names the
        // file that defined the path earlier.
        const auto [first, isNew] = definedIn.emplace(source.info.path, file);
        if (!isNew) Node::Load(file).WithKey(source.info.path).Fail("is already defined in " + first->second);
        sources.push_back(std::move(source));
    };

    for (const std::string& file : Node::FilesIn("sounds")) {
        // The file name without its extension becomes the bank of all its effects.
        for (SoundSource& effect : ReadEffects(Node::Load(file), std::filesystem::path(file).stem())) {
            add(std::move(effect), file);
        }
    }
    for (const std::string& file : Node::FilesIn("songs")) add(ReadSong(Node::Load(file)), file);
    return sources;
}

} // namespace pimlet::baker
