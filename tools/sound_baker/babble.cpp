/*
 * Makes babbled speech out of the letters of a text. Pronounce cuts the text into sentences and
 * turns each letter into a phone, and Intone gives the phones their pitch. Babble then plays them
 * all through one Throat, whose state carries over so that sounds slide into each other. The dice
 * are drawn on for every pitch first and then for noise at each sample, so the order of these
 * steps affects the result.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "sound_baker/instruments.h"

namespace pimlet::baker {
namespace {

using Formants = std::array<float, 3>;

// One letter's worth of speech.
struct Phone {
    // In syllables.
    float length = 0;
    // The loudness of the pitched voice. At 0 the throat also ignores this phone's formants and
    // pitch.
    float voicing = 0;
    // The loudness of the noise, which is independent of the voice.
    float hiss = 0;
    float hissFrequency = 3000;
    Formants formants{500, 1500, 2500};
    // In semitones from the speaker's own pitch.
    float pitch = 0;
};

// Knows small letters only; Pronounce lowers them first.
Phone PhoneOf(char letter) {
    const auto isOneOf = [&](std::string_view letters) { return letters.find(letter) != letters.npos; };
    if (letter == 'a') return {.length = 0.8f, .voicing = 1, .formants = {800, 1250, 2700}};
    if (letter == 'e') return {.length = 0.8f, .voicing = 1, .formants = {500, 1900, 2600}};
    if (letter == 'i') return {.length = 0.8f, .voicing = 1, .formants = {330, 2300, 3000}};
    if (letter == 'o') return {.length = 0.8f, .voicing = 1, .formants = {500, 880, 2600}};
    if (letter == 'u') return {.length = 0.8f, .voicing = 1, .formants = {340, 760, 2400}};
    if (letter == 'y') return {.length = 0.4f, .voicing = 0.7f, .formants = {300, 2200, 3000}};
    if (letter == 'w') return {.length = 0.4f, .voicing = 0.6f, .formants = {300, 620, 2300}};
    if (isOneOf("lr")) return {.length = 0.35f, .voicing = 0.6f, .formants = {380, 1150, 2400}};
    if (isOneOf("mn")) return {.length = 0.5f, .voicing = 0.5f, .formants = {270, 1000, 2300}};
    if (isOneOf("bdg")) return {.length = 0.25f, .voicing = 0.12f, .formants = {250, 1300, 2400}};
    if (isOneOf("ptkcq")) return {.length = 0.3f, .hiss = 0.12f, .hissFrequency = 2400};
    if (isOneOf("szxjfv")) return {.length = 0.45f, .hiss = 0.16f, .hissFrequency = 4800};
    if (letter == 'h') return {.length = 0.35f, .hiss = 0.2f, .hissFrequency = 1400};
    // Silence: short for a space and long for everything else, which includes digits and the full
    // stop that Pronounce uses as a pause.
    return {.length = letter == ' ' ? 0.25f : 0.9f};
}

// Gives a sentence its tune: a question rises at its end, a cry leaps and falls, and anything else sinks.
void Intone(std::vector<Phone>& sentence, char ending, Dice& dice) {
    for (size_t i = 0; i < sentence.size(); ++i) {
        // Runs from one phone's share up to exactly 1, so the last phone gets the end of the tune.
        const float progress = static_cast<float>(i + 1) / static_cast<float>(sentence.size());
        // In semitones, sinking from nearly 2 to -3. A question climbs from about -1 to 8, most of
        // it late because of the cube. A cry peaks at 7 some five eighths of the way through and
        // ends near 4.6.
        float contour = 2 - 5 * progress;
        if (ending == '?') contour = -1 + 9 * progress * progress * progress;
        if (ending == '!') contour = 1 + 6 * std::sin(progress * 2.5f);
        sentence[i].pitch = contour + dice.Between(-1, 1);
    }
    // Draws out the last sound. Two marks in a row leave a sentence empty, and it has no last
    // phone to stretch.
    if (!sentence.empty()) sentence.back().length *= 1.6f;
}

std::vector<Phone> Pronounce(std::string_view words, Dice& dice) {
    std::vector<Phone> phones;
    while (!words.empty()) {
        // Without a further mark the search gives npos, which the minimum turns into the rest of
        // the text.
        const size_t end = std::min(words.find_first_of(".,!?"), words.size());
        std::vector<Phone> sentence;
        // Unsigned, because tolower is undefined for the negative values that a plain char can
        // have.
        for (unsigned char letter : words.substr(0, end)) {
            sentence.push_back(PhoneOf(static_cast<char>(std::tolower(letter))));
        }
        // A comma, or no mark at all, gets the sinking tune of a full stop.
        Intone(sentence, end < words.size() ? words[end] : '.', dice);
        phones.insert(phones.end(), sentence.begin(), sentence.end());
        phones.push_back(PhoneOf('.'));
        // Drops the mark as well, and the minimum covers a text that ends without one. `Hi, you?`
        // gives `Hi` and then ` you`, whose space is a phone too.
        words.remove_prefix(std::min(end + 1, words.size()));
    }
    return phones;
}

// A buzz shaped by three resonances, all of which slide towards the phone being spoken.
class Throat {
public:
    // Starts in the position of the first phone but silent, so the sound fades in without a click.
    explicit Throat(const Phone& first) : m_now(first) { m_now.voicing = m_now.hiss = 0; }

    float Speak(const Phone& phone, float frequency, Dice& dice) {
        Approach(m_now.voicing, phone.voicing, 0.01f);
        Approach(m_now.hiss, phone.hiss, 0.008f);
        // Pitch and formants move only during voiced phones, so after a hiss or a pause the next
        // vowel slides on from the last voiced sound.
        if (phone.voicing > 0) Approach(m_now.pitch, phone.pitch, 0.05f);
        // Twelve semitones double the frequency; -3 brings it down to about 0.84 of the speaker's
        // own.
        frequency *= std::exp2(m_now.pitch / 12);

        const float buzz = m_softness.Low(m_cords.Saw(frequency));
        // A pure fundamental under the resonances keeps the voice round rather than nasal.
        float voice = 0.3f * m_chest.Sine(frequency);
        for (size_t i = 0; i < m_resonances.size(); ++i) {
            if (phone.voicing > 0) Approach(m_now.formants[i], phone.formants[i], 0.022f);
            // Tuned again at every sample because the formants are still moving; one at 500 ends
            // up at 625.
            m_resonances[i].Tune(m_now.formants[i] * SMALLNESS, 4.0f + 2.0f * static_cast<float>(i));
            voice += (i == 1 ? -1.3f : 1.1f) * m_resonances[i].Band(buzz);
        }
        // The tuning stays put once the hiss is over, so its tail fades out at its own frequency.
        if (phone.hiss > 0) m_teeth.Tune(phone.hissFrequency, 1.5f);
        return voice * m_now.voicing + m_teeth.Band(dice.Noise()) * m_now.hiss;
    }

private:
    // A small creature has a short throat, which raises every resonance.
    static constexpr float SMALLNESS = 1.25f;

    static void Approach(float& value, float target, float seconds) {
        // Covers the same fraction of the remaining gap at each sample, so about 63 percent is
        // done after the given time and the target is approached without a jump. The time has to
        // be longer than one sample, or the value would overshoot.
        value += (target - value) * SAMPLE_TIME / seconds;
    }

    Phone m_now;
    Oscillator m_cords, m_chest;
    Filter m_softness{3800}, m_teeth{3000};
    std::array<Filter, 3> m_resonances{Filter(500), Filter(1500), Filter(2500)};
};

} // namespace

Samples Babble(const Stroke& stroke, Dice& dice) {
    const std::vector<Phone> phones = Pronounce(stroke.words, dice);
    // A text without a single character gives no phones, and front() below needs one.
    if (phones.empty()) return {};

    Stroke speech = stroke;
    speech.length = 0;
    // The stroke's length is that of one syllable, while the copy gets the length of the whole
    // speech. For `hi.` that is 0.35 + 0.8 * 1.6 + 0.9 = 2.53 syllables, or about 0.51 s at 0.2 s
    // each.
    for (const Phone& phone : phones) speech.length += phone.length * stroke.length;

    Throat throat(phones.front());
    Samples samples;
    for (const Phone& phone : phones) {
        for (size_t left = FramesIn(phone.length * stroke.length); left > 0; --left) {
            // Counted from the start of the speech and not of the phone, so the stroke's frequency
            // runs on across all of them.
            const float time = static_cast<float>(samples.size()) * SAMPLE_TIME;
            samples.push_back(throat.Speak(phone, speech.FrequencyAt(time), dice));
        }
    }
    return samples;
}

} // namespace pimlet::baker
