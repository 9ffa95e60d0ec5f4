/*
 * Turns a part's text into notes at absolute beats. WritePart swaps pattern names for their bars
 * and repeats the result over the section, and PartWriter splits each bar evenly into steps and
 * appends to the track. One writer serves the whole section, so a "-" at the start of a bar still
 * lengthens what was struck in the bar before. The first problem stops the work, and the notes
 * added until then stay in the track.
 */
#include "sound_baker/part_writer.h"

#include <fmt/core.h>

namespace pimlet::baker {
namespace {

constexpr float SOFT = 0.55f, PLAIN = 0.8f, ACCENTED = 1;
// Four beats allow 96 steps, so 12 or 16 to the bar fit and 5 or 7 are refused.
constexpr int FINEST_STEPS_PER_BEAT = 24;

// Patterns expand one level deep: a pattern's name inside another pattern stays a plain bar. The
// bars are views into `text` and `patterns`.
std::vector<std::string_view> ExpandBars(std::string_view text, const Patterns& patterns) {
    std::vector<std::string_view> bars;
    for (std::string_view bar : Pieces(text, '|')) {
        const auto pattern = patterns.find(bar);
        const auto expanded = pattern == patterns.end() ? std::vector{bar} : Pieces(pattern->second, '|');
        bars.insert(bars.end(), expanded.begin(), expanded.end());
    }
    return bars;
}

// A drum's bar has a step for each character, any other for each word.
std::vector<std::string_view> StepsOf(std::string_view bar, bool isDrum) {
    if (!isDrum) return Pieces(bar, ' ');
    std::vector<std::string_view> steps;
    for (size_t i = 0; i < bar.size(); ++i) {
        if (bar[i] != ' ') steps.push_back(bar.substr(i, 1));
    }
    return steps;
}

bool TakeSuffix(std::string_view& text, char suffix) {
    if (!text.ends_with(suffix)) return false;
    text.remove_suffix(1);
    return true;
}

// The keys of a note, a chord degree or the whole chord. None when the text is none of these.
std::vector<int> KeysOf(std::string_view text, const Chord* chord, int octave) {
    // A named note is absolute, so the track's octave does not apply to it.
    if (const auto key = ParseKey(text)) return {*key};
    // Degrees and "x" need a chord, so a section without chords can only play named notes.
    if (!chord) return {};
    while (TakeSuffix(text, '\'')) ++octave;
    while (TakeSuffix(text, ',')) --octave;
    if (text == "x") return chord->Voicing(octave);
    // With octave 4, "5'" is degree 5 in octave 5, and "1,," is the root in octave 2.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') return {chord->KeyOfDegree(text[0] - '0', octave)};
    return {};
}

class PartWriter {
public:
    // Starting at the end of the track's notes keeps a leading "-" from lengthening notes of an
    // earlier section.
    PartWriter(const SectionFrame& section, Track& track)
        : m_section(section), m_track(track), m_firstHeld(track.notes.size()) {}

    std::optional<std::string> WriteBar(std::string_view text, int bar) {
        const auto steps = StepsOf(text, m_track.patch->IsDrum());
        // The step count is never 0, because Pieces drops blank bars.
        if (m_section.beatsPerBar * FINEST_STEPS_PER_BEAT % steps.size() != 0) {
            return fmt::format("{} steps do not divide the bar '{}' evenly", steps.size(), text);
        }
        const double length = m_section.beatsPerBar / static_cast<double>(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            // With 8 steps in 4 beats each lasts 0.5, so step 3 of bar 2, both counted from 0,
            // starts 9.5 beats into the section.
            const Note note{m_section.start + bar * m_section.beatsPerBar + i * length, length};
            if (!WriteStep(steps[i], note, ChordAt(bar, i, steps.size()))) {
                return fmt::format("cannot play '{}' in the bar '{}'", steps[i], text);
            }
        }
        return std::nullopt;
    }

private:
    const Chord* ChordAt(int bar, size_t step, size_t stepCount) const {
        if (m_section.chords.empty()) return nullptr;
        const std::vector<Chord>& chords = m_section.chords[bar % m_section.chords.size()];
        // Integer division shares the steps out: of 8 steps over two chords, 0 to 3 take the first
        // and 4 to 7 the second. Each bar's list must hold at least one chord.
        return &chords[step * chords.size() / stepCount];
    }

    bool WriteStep(std::string_view step, Note note, const Chord* chord) {
        if (step == "-") {
            // Lengthens every note of the last step, so a chord is held as a whole.
            for (size_t i = m_firstHeld; i < m_track.notes.size(); ++i) m_track.notes[i].length += note.length;
            return true;
        }
        // Moved even for a rest, so a "-" after a "." prolongs the silence and not the note before
        // it.
        m_firstHeld = m_track.notes.size();
        if (step == ".") return true;
        return m_track.patch->IsDrum() ? Hit(step[0], note) : Play(step, note, chord);
    }

    bool Hit(char step, Note note) {
        // The key picks the drum, so neither transposition is applied.
        note.key = m_track.patch->number;
        note.strength = step == 'X' ? ACCENTED : step == 'x' ? PLAIN : SOFT;
        m_track.notes.push_back(note);
        return step == 'X' || step == 'x' || step == 'o';
    }

    bool Play(std::string_view step, Note note, const Chord* chord) {
        // The mark is taken off before the split, so one at the end of "C4+E4!" accents both
        // notes.
        note.strength = TakeSuffix(step, '!') ? ACCENTED : TakeSuffix(step, '?') ? SOFT : PLAIN;
        for (std::string_view voice : Pieces(step, '+')) {
            const std::vector<int> keys = KeysOf(voice, chord, m_track.octave);
            if (keys.empty()) return false;
            for (int key : keys) {
                note.key = key + m_section.transpose + m_track.transpose;
                m_track.notes.push_back(note);
            }
        }
        // False for a step with no voices, such as a lone "!".
        return m_track.notes.size() > m_firstHeld;
    }

    const SectionFrame& m_section;
    Track& m_track;
    // The notes from here on were struck last, and a "-" lengthens them.
    size_t m_firstHeld;
};

} // namespace

std::optional<std::string> WritePart(std::string_view text, const Patterns& patterns, const SectionFrame& section,
                                     Track& track) {
    const std::vector<std::string_view> bars = ExpandBars(text, patterns);
    if (bars.empty()) return "expected at least one bar";
    // Bars that would run over the section are an error, never cut off.
    if (std::ssize(bars) > section.bars) return fmt::format("{} bars do not fit in {}", bars.size(), section.bars);

    PartWriter writer(section, track);
    for (int bar = 0; bar < section.bars; ++bar) {
        // Two bars in a section of five play as 0, 1, 0, 1, 0.
        if (auto problem = writer.WriteBar(bars[bar % bars.size()], bar)) return problem;
    }
    return std::nullopt;
}

} // namespace pimlet::baker
