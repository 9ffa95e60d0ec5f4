// The palette of the editor and the housing dialogs.
#pragma once

#include "engine/base/color.h"

namespace pimlet {

// Fixed colours shared by the kit and the dialogs, with alpha as the fourth number, so 0.92 lets a
// little of the background through. AccentColor is red 255, green 135, blue 60, and the elevator
// dialog repeats it as text in RowColors, so change both together.
struct DecoratorColors {
    static constexpr Color AccentColor = Color::FromRgb(0xFF873C);
    static constexpr Color ButtonColor{0.12f, 0.12f, 0.16f, 0.92f};
    static constexpr Color ItemColor{0, 0, 0, 0.45f};
    static constexpr Color DangerColor{0.72f, 0.16f, 0.16f, 0.92f};
    static constexpr Color DangerHotColor{1, 0.28f, 0.28f, 1};
    static constexpr Color PanelColor{0, 0, 0, 0.6f};
    static constexpr Color HintStripColor{0, 0, 0, 0.35f};
    static constexpr Color MenuColor{0.04f, 0.04f, 0.06f, 0.94f};
    static constexpr Color MenuDangerColor{1, 0.48f, 0.48f, 1};
    static constexpr Color BarSeparatorColor{1, 1, 1, 0.25f};
    static constexpr Color ClaimPanelColor{0.04f, 0.04f, 0.06f, 0.92f};
    static constexpr Color ElevatorSelectedColor{0.27f, 0.27f, 0.35f, 0.96f};
};

} // namespace pimlet
