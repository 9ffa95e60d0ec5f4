// What the canvas costs the processor in a frame: a crowd's name tags, and a full screen of controls.

#include <benchmark/benchmark.h>

#include "engine/canvas/draw/canvas_drawing.h"
#include "engine/canvas/install.h"
#include "engine/input/install.h"
#include "engine/render/install.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

void RunFrames(benchmark::State& state, std::string_view scene) {
    TestEngine engine({InstallInput, InstallRender, InstallCanvas}, {});
    engine.Build(scene);
    for (auto _ : state) {
        engine.Step();
        FlatFrame frame;
        DrawCanvases(frame);
    }
}

void FiveHundredNameTags(benchmark::State& state) {
    RunFrames(state, R"([{components: {Camera: {}}},
        {at: [0, 0, 5], grid: {count: [25, 20], step: [1, 1]}, canvas: {space: world}, rect: {size: [300, 60]},
         label: {text: Buttercup42, size: 40, bold: true, align: center, outline: 0.1}}])");
}

void SheetOfControls(benchmark::State& state) {
    RunFrames(state, "[{use: ControlSheet}]");
}

BENCHMARK(FiveHundredNameTags)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetOfControls)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pimlet

BENCHMARK_MAIN();
