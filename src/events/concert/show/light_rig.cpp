/*
 * Sorts the fixtures into groups, then sets the aim, colour, dimmer and width of each from the
 * song's cue, or from simpler patterns in the preshow and interlude. In a song, drops, builds and
 * strobes are laid over the phrase's look, and arc lights can leave it to follow dancers on the
 * stage. The wash has a path of its own, swaying round each fixture's home direction. Init must
 * come before the Show methods, since they walk the groups and use the Index and Order it assigns.
 */
#include "events/concert/show/light_rig.h"

namespace pimlet {
namespace {

using enum ConcertFixtureGroup;

// A "white" is how far a colour is pulled towards the hit or follow colour.
constexpr float STROBE_WHITE = 0.45f, STROBE_DIMMER = 0.85f;
constexpr float DROP_WHITE = 0.35f, DROP_DIMMER = 0.85f;
constexpr float DROP_WASH_WHITE = 0.4f, DROP_WASH_DIMMER = 0.75f;
constexpr float FOLLOW_WHITE = 0.4f, FOLLOW_DIMMER = 0.75f, FOLLOW_WIDTH = 0.7f;
constexpr float COMFORT_WIDTH = 0.85f;

// Pulses that double in speed with every beat, then darkness for the last half beat before the drop.
float BuildDimmer(const LightRig::Moment& moment, bool isFollowSpot) {
    const float beats = moment.cue.barBeats;
    if (beats > moment.track.BeatsPerBar - 0.5f) return 0.02f;
    // The product is whole on each whole beat, so every beat opens with a fresh pulse: one in beat
    // 0, two in beat 1, four in beat 2. At 2.125 the phase is 0.5 and the pulse about 0.08, which
    // puts an ordinary light at about 0.30.
    const float pulse = std::exp(-5 * Repeat(std::exp2(std::floor(beats)) * beats, 1));
    return 0.25f + (isFollowSpot ? 0.5f : 0.65f) * pulse;
}

void AimForCue(ConcertFixture& fixture, GroupLook::Move move, const LightRig::Moment& moment) {
    // The sky lights keep their own move through a drop, and the arc lights keep theirs through a
    // build.
    if (moment.cue.dropHit > 0 && fixture.Group() != SKY) {
        fixture.AimAt(GetDropTarget(fixture, moment.moves));
    } else if (moment.cue.isBuild && fixture.Group() != ARC) {
        // Order runs from -1 to 1, so the beams gather high up, within 2 either side of the
        // middle.
        fixture.AimAt(moment.moves.stage.StageWorld({2 * fixture.Order, 22, 1}));
    } else {
        AimFixture(fixture, move, moment.moves);
    }
}

float MotorSpeed(const LightRig::Moment& moment) {
    if (moment.cue.reduce) return CueReader::COMFORT_SPEED;
    // Levels 0, 1 and 2 give 0.6, 1 and 1.4 times the style's speed; a drop at level 2 raises that
    // to 2.24.
    const float speed = moment.track.Style().MovementSpeed * (0.6f + 0.4f * moment.cue.look.Level);
    return moment.cue.dropHit > 0 ? speed * 1.6f : speed;
}

} // namespace

void LightRig::Init(const Group& fixtures, const StageLayout& stage) {
    for (const Ref<ConcertFixture>& fixture : fixtures) {
        // Empty entries are dropped here, as the other methods dereference the fixtures in the
        // groups without a check.
        if (!fixture) continue;
        fixture->Init();
        m_groups[static_cast<size_t>(fixture->Group())].push_back(fixture);
    }
    for (Group& group : m_groups) {
        // Runs from the largest stage x to the smallest; fixtures at the same x keep the order of
        // the list.
        std::ranges::stable_sort(group, std::greater{},
                                 [&](const auto& fixture) { return stage.StageLocal(fixture->Origin()).x; });
        const int last = static_cast<int>(group.size()) - 1;
        for (int index = 0; index <= last; ++index) {
            group[index]->Index = index;
            // Five fixtures get -1, -0.5, 0, 0.5 and 1. A lone one gets 0, which also avoids a
            // division by zero.
            group[index]->Order = last == 0 ? 0 : -1 + 2.0f * index / last;
        }
    }
    SetAllOn(false);
}

void LightRig::SetAllOn(bool on) {
    for (const ConcertFixtureGroup group : {FRONT, ARC, BACK, WASH, SKY}) SetGroupOn(group, on);
}

void LightRig::SetGroupOn(ConcertFixtureGroup group, bool on) {
    for (const Ref<ConcertFixture>& fixture : Fixtures(group)) {
        fixture->SetOn(on);
        // Switching off also sets the dimmer to zero, while switching on leaves the output to the
        // next Show call.
        if (!on) fixture->SetOutput(idleColor, 0, 1);
    }
}

void LightRig::ShowSong(const Moment& moment) {
    const ConcertLook& look = moment.cue.look;
    UpdateGroup(FRONT, look.Front, moment);
    UpdateGroup(ARC, look.Arc, moment);
    UpdateGroup(BACK, look.Back, moment);
    UpdateGroup(SKY, look.Sky, moment);
    UpdateWash(look.Wash, moment);
}

void LightRig::UpdateGroup(ConcertFixtureGroup group, GroupLook look, const Moment& moment) {
    const ConcertCue& cue = moment.cue;
    const int count = static_cast<int>(Fixtures(group).size());
    const int followers = group == ARC ? std::min(count, static_cast<int>(moment.stageDancers.size())) : 0;
    // In comfort these two groups point upwards, so they are kept dark, though they are still
    // aimed and ticked.
    const bool isDark = cue.reduce && (group == BACK || group == SKY);
    if (cue.reduce) look = look.ToComfort(group);

    for (const Ref<ConcertFixture>& fixture : Fixtures(group)) {
        Output output{
            .color = look.GetPaint(*fixture, moment.track, cue.look.PhraseStart),
            .dimmer = isDark ? 0 : look.GetDimmer(*fixture, count, moment.track),
            .width = cue.reduce ? 1 : 1 + 0.08f * moment.track.Kick,
        };
        const int dancer = GetFollowedDancer(fixture->Index, count, followers);
        const bool isFollowSpot = dancer >= 0;
        if (isFollowSpot) {
            fixture->AimAt(moment.stageDancers[dancer] + UP * 0.05f);
            output = {Lerp(output.color, followColor, FOLLOW_WHITE), FOLLOW_DIMMER, FOLLOW_WIDTH};
        } else {
            AimForCue(*fixture, look.move, moment);
        }
        // A build replaces the dimmer of the look and of follow spots alike. It comes before
        // AddHits so that a strobe can still rise above it.
        if (cue.isBuild) output.dimmer = BuildDimmer(moment, isFollowSpot);
        if (!isFollowSpot) AddHits(output, group, cue);

        // The master is applied last, so the song's fade in and out also covers hits and follow
        // spots.
        fixture->SetOutput(output.color, output.dimmer * cue.master, output.width * (cue.reduce ? COMFORT_WIDTH : 1));
        fixture->Tick(moment.deltaTime, MotorSpeed(moment));
    }
}

void LightRig::AddHits(Output& output, ConcertFixtureGroup group, const ConcertCue& cue) const {
    if (cue.dropHit > 0) {
        output.color = Lerp(output.color, hitColor, DROP_WHITE * cue.dropHit);
        output.dimmer = DROP_DIMMER;
    }
    if (cue.strobe > 0 && group != SKY) {
        output.color = Lerp(output.color, hitColor, STROBE_WHITE * cue.strobe);
        // A fading strobe never darkens a light: at 0.5 it asks for 0.425, and a dimmer already at
        // 0.85 stays there.
        output.dimmer = std::max(output.dimmer, STROBE_DIMMER * cue.strobe);
    }
}

void LightRig::UpdateWash(GroupLook look, const Moment& moment) {
    const ConcertCue& cue = moment.cue;
    const int count = static_cast<int>(Fixtures(WASH).size());
    if (cue.reduce) look = look.ToComfort(WASH);

    for (const Ref<ConcertFixture>& fixture : Fixtures(WASH)) {
        // One full sway takes 8 motion beats. The tilt runs at 0.7 of that pace, so the beam does
        // not simply retrace one line, and Order sets the fixtures out of step.
        const float sway = cue.motionBeat * PI / 4 + 1.7f * fixture->Order;
        const Quat tilt = AngleAxis(6 * std::cos(0.7f * sway), moment.moves.stage.StageDirection(RIGHT));
        fixture->AimDirection(FromYaw(12 * std::sin(sway)) * tilt * fixture->HomeDirection());

        const Color paint = look.GetPaint(*fixture, moment.track, cue.look.PhraseStart);
        const float dimmer = cue.dropHit > 0 ? DROP_WASH_DIMMER : look.GetDimmer(*fixture, count, moment.track);
        fixture->SetOutput(Lerp(paint, hitColor, DROP_WASH_WHITE * cue.dropHit), dimmer * cue.master * washBrightness,
                           cue.reduce ? 1 : 1 + 0.06f * moment.track.Kick);
        fixture->Tick(moment.deltaTime, cue.reduce ? CueReader::COMFORT_SPEED : 1);
    }
}

void LightRig::ShowInterlude(const StageLayout& stage, float deltaTime) {
    for (const Group& group : m_groups) {
        for (const Ref<ConcertFixture>& fixture : group) {
            const Vec3 fanned = stage.StageDirection({-0.3f * fixture->Order, 1, 0.3f});
            fixture->AimDirection(fixture->Group() == WASH ? fixture->HomeDirection() : fanned);
            fixture->SetOutput(idleColor, 0.15f, 1);
            fixture->Tick(deltaTime, 0.5f);
        }
    }
}

// As progress goes from 0 to 1, the sway quickens from 0.8 to 2 beats a second and the dimmer
// rises from 0.4 to 1. With reduce the lights still move but stay dark.
void LightRig::ShowPreshow(const StageLayout& stage, float progress, bool reduce, float deltaTime) {
    // Adding up the steps quickens the sway evenly, however long the game has been running.
    m_preshowBeat += deltaTime * (0.8f + 1.2f * progress);
    for (const Ref<ConcertFixture>& fixture : Fixtures(SKY)) {
        AimFixture(*fixture, GroupLook::Move::SKY, {.stage = stage, .motionBeat = m_preshowBeat});
        fixture->SetOutput(idleColor, reduce ? 0 : 0.4f + 0.6f * progress, 1);
        fixture->Tick(deltaTime, 0.6f);
    }
}

} // namespace pimlet
