/*
 * Turns an authored song into a Score. Score::Read takes the settings and tracks, then follows the
 * names in the order text, resolving each section with FindSection and adding it with
 * AppendSection. Tracks have to exist before any section is appended, because parts are written
 * into tracks looked up by name. Sections lie end to end: each starts at the score's current beats
 * and moves that total on.
 */
#include "sound_baker/bounded.h"
#include "sound_baker/part_writer.h"
#include "sound_baker/score.h"

namespace pimlet::baker {
namespace {

constexpr std::string_view SECTION_SETTINGS[] = {"like", "chords", "bars", "level", "transpose"};

using Section = std::map<std::string_view, Node>;

Track ReadTrack(const Node& node) {
    node.AllowOnly({"instrument", "volume", "pan", "reverb", "octave", "transpose", "gate"});
    Track track{.name = std::string(node.Key())};
    // Without an instrument setting, the track's own key is looked up as the instrument.
    track.patch = Patch::Find(node["instrument"].Or(track.name));
    if (!track.patch) node.Fail("there is no such instrument");

    const bool isBass = track.patch->role == Patch::Role::Bass, isKick = track.patch->role == Patch::Role::Kick;
    track.volume = Bounded(node["volume"], track.volume, 0.0f, 4.0f);
    track.pan = Bounded(node["pan"], track.pan, -1.0f, 1.0f);
    // Unless authored, bass and kick get no reverb, other drums 0.15 and everything else 0.3.
    track.reverb = Bounded(node["reverb"], isBass || isKick ? 0 : track.patch->IsDrum() ? 0.15f : 0.3f, 0.0f, 2.0f);
    track.octave = Bounded(node["octave"], isBass ? 2 : track.octave, 1, 7);
    track.transpose = Bounded(node["transpose"], track.transpose, -36, 36);
    track.gate = Bounded(node["gate"], track.gate, 0.05f, 1.0f);
    return track;
}

// A section's own entries on top of those of the sections that it is like.
Section FindSection(const Node& sections, std::string_view name, const Node& mention) {
    Section section;
    const Node* referrer = &mention;
    // A chain without a circle visits each section at most once, so one pass per section is
    // enough. If two sections are like each other, both passes find another referrer and the loop
    // runs out.
    for (size_t depth = 0; depth < sections.Entries().size(); ++depth) {
        const Node& node = sections[name];
        if (!node) referrer->Fail(fmt::format("there is no section '{}'", name));
        // emplace keeps an entry that is already there, so the section nearest to the mention wins
        // over those it is like.
        for (const Node& entry : node.Entries()) section.emplace(entry.Key(), entry);
        referrer = &node["like"];
        if (!*referrer) return section;
        name = referrer->Text();
    }
    referrer->Fail("the sections are like each other in a circle");
}

std::vector<std::vector<Chord>> ReadChords(const Node& node) {
    std::vector<std::vector<Chord>> bars;
    for (std::string_view bar : Pieces(node ? node.Text() : "", '|')) {
        std::vector<Chord>& chords = bars.emplace_back();
        for (std::string_view name : Pieces(bar, ' ')) {
            const std::optional<Chord> chord = Chord::Parse(name);
            if (!chord) node.Fail(fmt::format("'{}' is not a chord", name));
            chords.push_back(*chord);
        }
    }
    return bars;
}

void AppendSection(Section section, const Node& mention, const Patterns& patterns, Score& score) {
    SectionFrame frame{.start = score.beats, .beatsPerBar = score.beatsPerBar};
    frame.chords = ReadChords(section["chords"]);
    frame.bars = Bounded(section["bars"], static_cast<int>(frame.chords.size()), 1, 256);
    frame.transpose = Bounded(section["transpose"], 0, -24, 24);
    // With neither setting, the fallback length is the 0 bars of an empty chord list.
    if (frame.bars == 0) mention.Fail("every section needs chords or bars");

    const Vec2 level = section["level"].Or(Vec2{1});
    // With 4 beats per bar, a 4-bar section starting at beat 16 moves the total to 32, and its
    // swell covers 16 beats from beat 16.
    score.beats += frame.bars * frame.beatsPerBar;
    score.swells.push_back({frame.start, score.beats - frame.start, level.x, level.y});

    // Once the settings are gone, every key left is taken as a track name with its part.
    for (std::string_view setting : SECTION_SETTINGS) section.erase(setting);
    for (const auto& [name, part] : section) {
        const auto track = std::ranges::find(score.tracks, name, &Track::name);
        if (track == score.tracks.end()) part.Fail("there is no such track");
        if (const auto problem = WritePart(part.Text(), patterns, frame, *track)) part.Fail(*problem);
    }
}

} // namespace

void Score::Read(const Node& node, Fields& fields) {
    Patterns patterns;
    Node readBelow;
    // These keys are all bound to one node that is never used. Their values are taken from the
    // song node further down, most of them with a range.
    for (const char* key : {"bpm", "tracks", "sections", "order"}) fields.Required(key, readBelow);
    for (const char* key : {"beatsPerBar", "swing", "kit"}) fields(key, readBelow);
    // This single read also fills whatever the caller bound to fields, and the patterns that the
    // sections need below.
    fields("loop", loops)("patterns", patterns).Read(node);

    bpm = Bounded(node["bpm"], bpm, 30.0f, 300.0f);
    beatsPerBar = Bounded(node["beatsPerBar"], beatsPerBar, 1, 12);
    swing = Bounded(node["swing"], swing, 0.0f, 0.6f);
    kit = Bounded(node["kit"], kit, 0, 127);
    for (const Node& track : node["tracks"].Entries()) tracks.push_back(ReadTrack(track));

    const Node& order = node["order"];
    for (std::string_view name : Pieces(order.Text(), ' ')) {
        AppendSection(FindSection(node["sections"], name, order), order, patterns, *this);
    }
    // Each section adds at least one beat, so a total of 0 means that none was appended.
    if (beats == 0) order.Fail("expected at least one section");
}

} // namespace pimlet::baker
