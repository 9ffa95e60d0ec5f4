/*
 * Checks three rules of the HUD and the settings as plain calculations, with no engine or scene
 * running.
 */
#include <gmock/gmock.h>

#include "ui/hud/player_list_layout.h"
#include "ui/overlays/ui_announcement.h"
#include "ui/settings/graphics_settings.h"

namespace pimlet {
namespace {

TEST(PlayerListLayout, GrowsInColumnsAndThenShrinksItsRows) {
    // Rows are the players divided by the columns, rounded up: 100 players in 6 columns need 17
    // rows. Cells are still 52 high at 11 players, 36.6 at 100 and 30 at 300.
    const struct {
        int players, columns, rows;
        float cellHeight, panelY;
    } cases[] = {
        {1, 1, 1, 52, 349}, {10, 2, 5, 52, 229}, {11, 2, 6, 52, 0}, {100, 6, 17, 36.6f, 0}, {300, 6, 50, 30, 0}};
    for (const auto& expected : cases) {
        const PlayerListLayout layout(expected.players, {1920, 1080});
        SCOPED_TRACE(expected.players);
        EXPECT_EQ(layout.columns, expected.columns);
        EXPECT_EQ(layout.rows, expected.rows);
        EXPECT_NEAR(layout.cell.y, expected.cellHeight, 0.05f);
        EXPECT_EQ(layout.panelY, expected.panelY);
        // Keeps at least 200 of the 1920 free beside the panel; the hundredth allows for rounding.
        EXPECT_LE(layout.panel.x, 1720.01f);
    }
}

TEST(GraphicsSettings, OnlyAStrongPhoneStartsAtSixty) {
    EXPECT_EQ(GraphicsSettings::DefaultPhoneFramerate(6000, 8, 59.9), 60);
    EXPECT_EQ(GraphicsSettings::DefaultPhoneFramerate(6000, 8, 58), 30);
    EXPECT_EQ(GraphicsSettings::DefaultPhoneFramerate(6000, 7, 60), 30);
    EXPECT_EQ(GraphicsSettings::DefaultPhoneFramerate(4000, 8, 60), 30);
}

TEST(Announcement, StaysLongerForMoreCharactersWithinBounds) {
    EXPECT_EQ(UIAnnouncement::DurationOf("hello"), 6);
    EXPECT_FLOAT_EQ(UIAnnouncement::DurationOf(std::string(100, 'x')), 10);
    EXPECT_EQ(UIAnnouncement::DurationOf(std::string(300, 'x')), 14);
}

} // namespace
} // namespace pimlet
