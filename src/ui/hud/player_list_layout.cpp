/*
 * Turns the player count into columns and rows, then fits the cells to the area and sizes the
 * panel around them.
 */
#include "ui/hud/player_list_layout.h"

namespace pimlet {

// Both divisions round up, so 20 players give 3 columns of 7 rows. The rows need the columns,
// which are declared first.
PlayerListLayout::PlayerListLayout(int count, Vec2 area)
    : columns(std::clamp((count + PREFERRED_ROWS - 1) / PREFERRED_ROWS, 1, MAX_COLUMNS)),
      rows(std::max((count + columns - 1) / columns, 1)) {
    const Vec2 counts(columns, rows), gaps = CELL_SPACING * (counts - 1.0f);
    const Vec2 frame{2 * PANEL_PADDING, 2 * PANEL_PADDING + TITLE_HEIGHT + TITLE_GAP};
    cell = glm::min((area - 2.0f * SCREEN_MARGIN - frame - gaps) / counts, MAX_CELL);
    cell.y = std::max(cell.y, MIN_CELL_HEIGHT);
    grid = counts * cell + gaps;
    panel = {std::max(grid.x + frame.x, MIN_PANEL_WIDTH), grid.y + frame.y};
    panelY = count > MAX_PLAYERS_FOR_TOP_ANCHOR ? 0 : area.y / 2 - SCREEN_MARGIN.y - panel.y / 2;
}

} // namespace pimlet
