// One frame of dragging a piece about a room that holds all it may: placing, snapping, checking and showing the ghost.
#include <benchmark/benchmark.h>

#include "app/installers.h"
#include "decorator/view/ghost_display.h"
#include "decorator/view/placement_overlays.h"
#include "decorator/view/view_culling.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

constexpr std::string_view ROOM = R"(
- components: {HouseInterior: {center: [0, 1.9, 0], size: [8, 3.8, 8], open: true}}
  children:
    - name: Shell
      children:
        - {use: RoomFloor}
        - {use: RoomCeiling}
        - {use: RoomWall, spots: [[0, 0, 4, -90], [4, 0, 0, 0], [-4, 0, 0, 180], [0, 0, -4, 90]]})";

// Enough frames of the path below for both of its waves to come round.
constexpr int PATH_FRAMES = 450;

int16_t IdOf(std::string_view key) {
    return FurnitureDatabase::Instance()->TryGetByKey(key)->Id;
}

// Tables and chairs are the worst case, since they have bodies to test besides their boxes.
FurnitureLayout FullRoom() {
    FurnitureLayout items;
    for (int i = 0; i < 32; ++i) {
        const Vec3 at{i % 6 * 1.3f - 3.25f, 0, i / 6 * 1.3f - 3.25f};
        items.push_back(FurnitureItem::Create(IdOf(i % 2 ? "round_table" : "wooden_chair"), at));
    }
    for (int i = 0; i < 7; ++i) items.push_back(FurnitureItem::Create(IdOf("daisy_poster"), {i - 3, 2, 4}, 180));
    return items;
}

void DragInFullRoom(benchmark::State& state, std::string_view piece) {
    TestEngine engine(GameInstallers(), {});
    HouseInterior& interior = *engine.Build(ROOM).Get<HouseInterior>();
    const OrbitView view(interior.LocalBounds());
    ViewCulling culling(interior);
    LayoutDraft draft({FullRoom(), {}}, [](int16_t) { return true; });
    RoomEditor editor(interior, draft, [&](const SceneObject& object) { return culling.IsInHiddenPiece(object); });
    GhostDisplay ghost(editor);
    PlacementOverlays overlays(editor);
    editor.Sight = {view.Position(), view.Rotation(), OrbitView::VIEW_FOV};
    editor.Select(IdOf(piece));

    float time = 0;
    const auto dragOneFrame = [&] {
        time += 0.02f;
        const Vec3 target{4 * std::sin(time), 0, 2 + 6 * std::sin(time * 0.73f)};
        editor.UpdateGhost({{time, 0}, {view.Position(), Normalized(target - view.Position())}});
        culling.Update(view);
        ghost.Update();
        overlays.Update();
        engine.Step();
    };

    // Untimed, once along the path: a ghost that is seldom shown, or never meets a piece, would cost too little.
    int shown = 0, stoppedByPieces = 0;
    for (int frame = 0; frame < PATH_FRAMES; ++frame) {
        dragOneFrame();
        shown += editor.Held()->ghost.has_value();
        stoppedByPieces += editor.Held()->blockage.reason == BlockReason::Piece;
    }
    if (shown < PATH_FRAMES * 9 / 10 || stoppedByPieces == 0)
        state.SkipWithError("The ghost does not go about the room");

    for (auto _ : state) dragOneFrame();
}

BENCHMARK_CAPTURE(DragInFullRoom, chair, "wooden_chair")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragInFullRoom, lamp, "table_lamp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragInFullRoom, poster, "sunset_poster")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pimlet

BENCHMARK_MAIN();
