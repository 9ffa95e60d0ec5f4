// Steering the concert, and reading what its stage is doing.

#include "drive/session.h"
#include "engine/base/enum_names.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene.h"
#include "events/concert/show/concert_light_show.h"
#include "events/concert/stage/concert_pyro.h"
#include "events/concert/stage_manager_v2.h"

namespace pimlet::drive {
namespace {

template <class T>
T& TheOnly() {
    // Nothing checks that there is just one: with several in the scene, the first that is found
    // gets used. With none, the error names the type that was missing.
    const auto found = Scene::FindAll<T>();
    if (found.empty()) throw std::runtime_error("there is no " + TypeName(typeid(T)));
    return *found.front();
}

void PlaySong(Session&, Arguments& arguments) {
    StageManagerV2& director = TheOnly<StageManagerV2>();
    const int index = director.FindMusicIndex(arguments.Word());
    // An unknown name stops here, before the stage manager is asked to start anything.
    if (index == INVALID_MUSIC_INDEX) throw std::runtime_error("no song matches");
    // The command takes seconds and the stage manager milliseconds: 12.5 becomes 12500.
    director.StartSong(index, RoundToInt(arguments.Number() * 1000));
}

void PrintSong(Session& session, Arguments&) {
    const StageManagerV2& director = TheOnly<StageManagerV2>();
    session.Print("{}", EnumName(director.CurrentState()));
    // Between songs there is no current music, and the state is then the whole output.
    if (director.CurrentMusic()) session.Print("{}", director.CurrentMusic()->Name);
    if (director.CurrentMusic()) session.Print("{}", director.TimelinePosition());
}

void PrintShow(Session& session, Arguments&) {
    const ConcertLightShow& show = TheOnly<ConcertLightShow>();
    const ConcertLook& look = show.Cue().look;
    session.Print("{}", EnumName(show.CurrentState()));
    // Unless the show is playing, a script gets one line and no look.
    if (show.CurrentState() != ConcertLightShow::State::PLAYING) return;
    session.Print("phrase {}, level {}", look.PhraseStart, look.Level);
    // The lines don't name their group, so this order is what tells them apart: front, arc, back,
    // wash, sky. Changing it changes the meaning of the output.
    for (const GroupLook& group : {look.Front, look.Arc, look.Back, look.Wash, look.Sky}) {
        session.Print("{} {} {} {}", EnumName(group.move), EnumName(group.paint), EnumName(group.dim), group.shift);
    }
}

void PrintSpots(Session& session, Arguments&) {
    constexpr float STAGE_FLOOR = 0.8f;
    for (const Ref<ConcertFixture>& spot : TheOnly<ConcertLightShow>().Rig().Fixtures(ConcertFixtureGroup::ARC)) {
        const Ray beam{spot->Origin(), spot->BeamDirection()};
        // The height that is missing, divided by the height that the beam gains per unit, is the
        // distance to go along it. From y 6.8 with a direction of y -0.5 that is (0.8 - 6.8) /
        // -0.5 = 12, and the point there has a height of 0.8.
        const Vec3 pool = beam.At((STAGE_FLOOR - beam.origin.y) / beam.direction.y);
        session.Print("{:.2f} {:.2f} {:.2f}", pool.x, pool.y, pool.z);
    }
}

void PrintPyro(Session& session, Arguments&) {
    for (const ParticleEmitter* effect : TheOnly<ConcertPyro>().Object().GetAllInChildren<ParticleEmitter>()) {
        // An emitter without live particles is passed over, so no output means that nothing is in
        // the air.
        if (effect->ParticleCount() > 0) session.Print("{}", effect->Object().Name());
    }
}

const Command PLAY_SONG("play-song", "NAME SECONDS", "on a server: has everybody play a song from that moment",
                        &PlaySong);
const Command SONG("song", "", "prints the concert's state, then its song and the milliseconds played", &PrintSong);
const Command SHOW("show", "", "prints the light show's state, then its phrase and each group's look", &PrintShow);
const Command SPOTS("spots", "", "prints where each follow spot meets the stage's floor", &PrintSpots);
const Command PYRO("pyro", "", "prints the stage's effects that are in the air", &PrintPyro);

} // namespace
} // namespace pimlet::drive
