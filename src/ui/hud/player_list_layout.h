// How the player list's grid and panel are sized for a number of players and a screen.
#pragma once

#include "engine/base/math.h"

namespace pimlet {

struct PlayerListLayout {
    static constexpr int MAX_COLUMNS = 6, PREFERRED_ROWS = 8, MAX_PLAYERS_FOR_TOP_ANCHOR = 10;
    static constexpr Vec2 SCREEN_MARGIN{100, 80}, CELL_SPACING{14, 8}, MAX_CELL{340, 52};
    static constexpr float PANEL_PADDING = 40, TITLE_HEIGHT = 70, TITLE_GAP = 20, MIN_PANEL_WIDTH = 560;
    static constexpr float MIN_CELL_HEIGHT = 30, MIN_TWO_LINE_CELL_HEIGHT = 44;

    PlayerListLayout(int count, Vec2 area);

    int columns, rows;
    Vec2 cell, grid, panel;
    float panelY; // of its centre, from the area's
};

} // namespace pimlet
