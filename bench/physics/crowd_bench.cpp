// A frame of a town of 20,000 idle colliders, with a crowd of characters that run about in it and jump.
#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/physics/character/character.h"
#include "engine/physics/install.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

void FrameWithCrowd(benchmark::State& state) {
    TestEngine engine({&InstallPhysics});
    engine.Build(R"(
- {at: [0, -0.5, 0], collider: {box: [600, 1, 600]}}
- {scatter: {count: 10000, area: [260, 260], seed: 1}, collider: {box: [1, 0.4, 1]}}
- {scatter: {count: 10000, area: [260, 260], seed: 2}, collider: {box: [0.6, 3, 0.6]}})");
    Random random(1);
    std::vector<Character*> crowd;
    for (int i = 0; i < state.range(0); ++i) {
        Character& character = *crowd.emplace_back(&SceneObject::Create("Runner").Add<Character>());
        character.Mover().Body().SetInterpolated(true);
        character.Mover().SetPosition({random.Range(-100.0f, 100.0f), 2, random.Range(-100.0f, 100.0f)});
        character.SetSimulated(true);
    }

    // Every frame is as long as a fixed step, so every frame has one.
    const auto runFrame = [&] {
        for (Character* character : crowd) {
            if (random.Chance(0.02f)) character->SetMovementDirection(Normalized(Horizontal(random.OnUnitSphere())));
            random.Chance(0.005f) ? character->Jump() : character->StopJumping();
        }
        engine.Step(1, Clock::FIXED_DELTA_TIME);
    };
    for (int frame = 0; frame < 100; ++frame) runFrame();
    for (auto _ : state) runFrame();
}

BENCHMARK(FrameWithCrowd)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pimlet

BENCHMARK_MAIN();
