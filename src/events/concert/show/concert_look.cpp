/*
 * Chooses a look for each group of lights from a hash of the track's seed and the bar where the
 * phrase starts, so the bars of a phrase share one look without anything being stored. The tables
 * hold the choices for each level, and salts keep the draws for group, move, paint and dim apart.
 * GetPaint and GetDimmer then turn a look into one fixture's colour and brightness at the current
 * beat. ToComfort gives the calmer look that can be used in its place.
 */
#include "events/concert/show/concert_look.h"

#include <array>

#include "events/concert/song/concert_random.h"
#include "events/concert/song/floor_division.h"

namespace pimlet {
namespace {

using Move = GroupLook::Move;
using Paint = GroupLook::Paint;
using Dim = GroupLook::Dim;
using enum GroupLook::Move;

// One row for each level. Entries are picked by index, so changing a row changes every song's show.
template <class Choice>
using Table = std::array<std::vector<Choice>, 3>;

const Table<Move> FRONT_MOVES{{
    {PARK, SWEEP, CIRCLE},
    {SWEEP, CIRCLE, FIGURE8, MIRROR, CROWD},
    {CROSSFIRE, BALLYHOO, CROWD, FAN, MIRROR, WAVE},
}};
const Table<Move> ARC_MOVES{{{PARK, SWEEP}, {SWEEP, CROWD, CIRCLE, PARK}, {CROWD, BALLYHOO, CROSSFIRE, WAVE}}};
const Table<Move> BACK_MOVES{{{SKY, FAN}, {FAN, WAVE, SKY, CROSSFIRE}, {FAN, CROSSFIRE, WAVE, BALLYHOO}}};
const Table<Move> SKY_MOVES{{{SKY}, {SKY, FAN, CIRCLE}, {CROSSFIRE, FAN, CIRCLE}}};
const Table<Move> WASH_MOVES{{{PARK}, {PARK}, {PARK}}};
const Table<Paint> PAINTS{{
    {Paint::SOLID, Paint::SOLID, Paint::ALTERNATE},
    {Paint::ALTERNATE, Paint::CHASE, Paint::SOLID},
    {Paint::CHASE, Paint::ALTERNATE},
}};
const Table<Dim> DIMS{{{Dim::BREATHE, Dim::STEADY}, {Dim::PULSE, Dim::STEADY}, {Dim::KICK, Dim::PULSE, Dim::CHASE}}};
constexpr std::array SPEEDS{0.5f, 1.0f, 1.4f};

template <class Choice>
Choice Pick(const std::vector<Choice>& row, uint32_t hash, int salt) {
    return row[ConcertRandom::Range(ConcertRandom::Hash(hash, salt), static_cast<int>(row.size()))];
}

// Draws with salt to salt + 3, so callers must keep their salts at least four apart; ComputeLook
// spaces them by ten.
GroupLook PickGroupLook(uint32_t hash, int salt, int level, bool party, int shift, const Table<Move>& moves) {
    GroupLook look{Pick(moves[level], hash, salt), Pick(PAINTS[level], hash, salt + 1),
                   Pick(DIMS[level], hash, salt + 2), shift};
    if (party && ConcertRandom::Value(ConcertRandom::Hash(hash, salt + 3)) < 0.5f) look.paint = Paint::RAINBOW;
    return look;
}

// Phrases are counted from where the music last dropped or changed its level, or from the song's first bar: the
// bars before it only repeat its level.
int FindPhraseStart(const ConcertTrack& track, int bar) {
    constexpr int LONGEST_RUN = 64;
    const int level = track.GetLevel(bar);
    // For a bar before the first, such as -2, this is the bar itself, which then starts its own
    // phrase.
    const int earliest = std::max(bar - LONGEST_RUN, std::min(bar, 0));
    int runStart = bar;
    while (runStart > earliest && !track.IsDrop(runStart) && track.GetLevel(runStart - 1) == level) --runStart;
    const int phraseLength = level == ConcertTrack::LEVEL_HIGH ? 4 : 8;
    // With a run from bar 10, bar 23 belongs to the phrase from bar 22 at the high level (13 % 4 =
    // 1), but to the one from bar 18 at the others (13 % 8 = 5).
    return bar - (bar - runStart) % phraseLength;
}

} // namespace

ConcertLook ComputeLook(const ConcertTrack& track, int bar) {
    const ConcertMood mood = track.Style().Mood;
    // The cap keeps calm songs off the high rows, and it also fails the LEVEL_HIGH test that
    // CueReader makes before a strobe.
    const int level =
        std::min(track.GetLevel(bar), mood == ConcertMood::CALM ? ConcertTrack::LEVEL_MID : ConcertTrack::LEVEL_HIGH);
    const bool party = mood == ConcertMood::PARTY;
    const int phraseStart = FindPhraseStart(track, bar);
    const uint32_t hash = ConcertRandom::Hash(track.Seed, phraseStart);
    const int shift = ConcertRandom::Range(ConcertRandom::Hash(hash, 1), 16);

    ConcertLook look{
        .Front = PickGroupLook(hash, 10, level, party, shift, FRONT_MOVES),
        .Arc = PickGroupLook(hash, 20, level, party, shift + 1, ARC_MOVES),
        .Back = PickGroupLook(hash, 30, level, party, shift + 2, BACK_MOVES),
        .Wash = PickGroupLook(hash, 50, level, party, shift + 1, WASH_MOVES),
        .Sky = PickGroupLook(hash, 40, level, party, shift, SKY_MOVES),
        .Level = level,
        .PhraseStart = phraseStart,
        .Speed = SPEEDS[level],
    };
    // The wash does not keep the dim drawn for it: it breathes at the calm level and follows the
    // kick at the others.
    look.Wash.dim = level == ConcertTrack::LEVEL_CALM ? Dim::BREATHE : Dim::KICK;
    return look;
}

GroupLook GroupLook::ToComfort(ConcertFixtureGroup group) const {
    // Groups that point up get SKY whatever their move was. In the others a CIRCLE stays, while a
    // BALLYHOO becomes a SWEEP.
    const bool pointsUp = group == ConcertFixtureGroup::BACK || group == ConcertFixtureGroup::SKY;
    const bool isGentle = move == PARK || move == CIRCLE;
    return {pointsUp   ? SKY
            : isGentle ? move
                       : SWEEP,
            paint == Paint::RAINBOW ? paint : Paint::SOLID, Dim::STEADY, shift};
}

Color GroupLook::GetPaint(const ConcertFixture& fixture, const ConcertTrack& track, int phraseStart) const {
    const ConcertMusic& music = track.Music;
    switch (paint) {
        // The hue goes round once in 12.5 s, and the fixtures at the two ends of a group are 0.4
        // of a turn apart.
        case Paint::RAINBOW: return Color::FromHsv(Repeat(track.Time * 0.08f + 0.2f * fixture.Order, 1), 0.85f, 1.3f);
        // Colours pass along by one fixture a beat: fixture 2 on beat 5 shows what fixture 3
        // showed on beat 4.
        case Paint::CHASE: return music.PaletteColor(shift + track.BeatIndex + fixture.Index);
        case Paint::ALTERNATE: return music.PaletteColor(shift + (fixture.Index + track.Bar) % 2);
        case Paint::SOLID: break;
    }
    // A new phrase takes its first beat to fade in.
    return Lerp(music.PaletteColor(shift - 1), music.PaletteColor(shift), track.Beat - phraseStart * track.BeatsPerBar);
}

float GroupLook::GetDimmer(const ConcertFixture& fixture, int groupSize, const ConcertTrack& track) const {
    switch (dim) {
        case Dim::PULSE: return 0.35f + 0.5f * std::exp(-4 * track.BeatPhase);
        case Dim::KICK: return 0.3f + 0.65f * track.Kick;
        case Dim::CHASE:
            // In a group of 6, beat 8 lights fixture 2 and the rest stay at 0.15. The floored
            // remainder keeps negative beats in range, and the max keeps the divisor above zero.
            if (fixture.Index != FloorMod(track.BeatIndex, std::max(groupSize, 1))) return 0.15f;
            return 0.15f + 0.75f * std::exp(-2.5f * track.BeatPhase);
        // One breath takes 8 beats and moves between 0.35 and 0.65, with Order setting the
        // fixtures out of step.
        case Dim::BREATHE: return 0.35f + 0.3f * (0.5f + 0.5f * std::sin(fixture.Order + track.Beat * TAU / 8));
        case Dim::STEADY: break;
    }
    return 0.85f;
}

} // namespace pimlet
