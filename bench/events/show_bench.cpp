// A frame of the town's stage, without drawing: idle, and in the seconds after a drop from near and from far.
#include <benchmark/benchmark.h>

#include "app/installers.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene.h"
#include "events/concert/show/concert_light_show.h"
#include "events/concert/stage/concert_pyro.h"
#include "events/concert/stage_manager_v2.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

constexpr int FIRST_DROP_MS = 30'000, FRAMES_OF_A_DROP = 120;

// The camera looks on from z = 88 - cameraDistance, so 25 puts it at z = 63 and 150 at z = -62,
// both on the line x = 0 and three up.
void BuildStage(TestEngine& engine, float cameraDistance) {
    engine.Build("[{name: NetworkManager, components: {NetworkManager: {}}}, {include: main/concert}]");
    engine.Build(fmt::format("[{{at: [0, 3, {}], components: {{Camera: {{}}}}}}]", 88 - cameraDistance));
}

void IdleStage(benchmark::State& state) {
    TestEngine engine(GameInstallers(), {});
    BuildStage(engine, 25);
    for (auto _ : state) engine.Step();
}

void Drop(benchmark::State& state) {
    TestEngine engine(GameInstallers(), {});
    BuildStage(engine, static_cast<float>(state.range(0)));
    NetworkManager::Instance()->StartHost();
    StageManagerV2& director = *Scene::Find<StageManagerV2>();
    int frame = 0;
    for (auto _ : state) {
        // The test holds on the very first frame and then on each 120th, so a drop is set up
        // before anything is timed. The set-up runs with the clock paused, since its long Advance
        // would otherwise swamp the frames being measured.
        if (frame++ % FRAMES_OF_A_DROP == 0) {
            state.PauseTiming();
            engine.Advance(15, 0.25); // for the cannons to cool
            director.StartSong(director.FindMusicIndex("SugarRush"), FIRST_DROP_MS);
            engine.Step(4);
            Scene::Find<ConcertPyro>()->Flames(0.9f); // there is no crowd to earn them
            const ConcertLightShow& show = *Scene::Find<ConcertLightShow>();
            if (show.CurrentState() != ConcertLightShow::State::PLAYING || !show.Cue().isDrop) {
                state.SkipWithError("The show is not at a drop");
                break;
            }
            state.ResumeTiming();
        }
        engine.Step();
    }
}

BENCHMARK(IdleStage)->Unit(benchmark::kMicrosecond);
// The count is fixed at 20 * 120 = 2400 frames, which is twenty whole drops. A count chosen by the
// library could end partway through a drop and weigh its costly first frames too heavily.
BENCHMARK(Drop)->ArgName("metres")->Arg(25)->Arg(150)->Iterations(20 * FRAMES_OF_A_DROP)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pimlet

BENCHMARK_MAIN();
