// What the canvas costs the processor in a frame: a crowd's name tags, and a full screen of controls; and what setting
// a new chat line costs, in each kind of writing that players use.

#include <benchmark/benchmark.h>

#include "engine/canvas/draw/canvas_drawing.h"
#include "engine/canvas/install.h"
#include "engine/canvas/text/text_layout.h"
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

// Shaping, direction, line breaks and caret stops, for lines as long as chat allows.
void ChatLinesInEveryScript(benchmark::State& state) {
    const std::string lines[] = {
        "Anyone up for football at the pitch? Bring a friend, we need two more for a proper match!",
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い所で泣いていた。",
        "שלום לכולם! הפגישה בשעה 10:30 ליד המזרקה (ליד הבמה), אל תאחרו.",
        "سلام دوستان! کنسرت ساعت ۸ شروع می‌شود، بیایید کنار فواره.",
        "Family 👨‍👩‍👧‍👦 flags 🇫🇷🇯🇵🏳️‍🌈 and a 👍🏽 for the 🥰 concert "
        "🎉",
    };
    for (auto _ : state) {
        for (const std::string& line : lines) {
            const TextLayout layout(line, {.size = 22});
            benchmark::DoNotOptimize(layout.Arrange({400, layout.Measure(400).y}));
        }
    }
}

BENCHMARK(ChatLinesInEveryScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiveHundredNameTags)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetOfControls)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pimlet

BENCHMARK_MAIN();
