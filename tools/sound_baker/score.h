// A song as it is authored in content/songs, with its patterns and sections laid out into plain notes. Times are in
// beats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pimlet {
class Fields;
class Node;
} // namespace pimlet

namespace pimlet::baker {

// A sound of the instrument bank, and the part that it usually plays.
struct Patch {
    enum class Role { Lead, Backing, Bass, Drum, Kick, Accent };

    std::string_view name;
    // The General MIDI program, or the key of a drum.
    int number;
    Role role;
    // Its usual loudness in a mix, against 1 for a lead.
    float volume;

    bool IsDrum() const { return role >= Role::Drum; }
    // Null when there is none of that name.
    static const Patch* Find(std::string_view name);
};

struct Note {
    double start = 0, length = 0;
    int key = 60;
    // From 0 to 1.
    float strength = 0;
};

struct Track {
    std::string name;
    const Patch* patch = nullptr;
    float volume = 1, pan = 0, reverb = 0;
    // Where chords and their degrees are played.
    int octave = 4;
    int transpose = 0;
    // The part of its written length for which a note is held.
    float gate = 0.92f;
    std::vector<Note> notes;
};

// A stretch over which the whole mix slides from one level to another.
struct Swell {
    double start = 0, length = 0;
    float from = 1, to = 1;
};

struct Score {
    float bpm = 120;
    int beatsPerBar = 4;
    // How late every second eighth comes, as a part of an eighth. 0.33 is a full shuffle.
    float swing = 0;
    // The General MIDI program of the drum kit.
    int kit = 0;
    bool loops = false;
    double beats = 0;
    std::vector<Track> tracks;
    std::vector<Swell> swells;

    // Reads the keys of a score into itself, beside those that the fields already list.
    void Read(const Node& node, Fields& fields);

    double SecondsAt(double beat) const;
    float LevelAt(double beat) const;
};

} // namespace pimlet::baker
