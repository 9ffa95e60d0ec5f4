/*
 * Fills a centred panel with one row for each player who is not a bot. Opening it sorts the
 * players, sizes the grid for their number and writes the rows, and while it is open a new version
 * of the locations or the texts repeats all of that. The rows are kept between rebuilds and
 * reused.
 */
#include "ui/hud/ui_player_list.h"

#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/localization/l10n.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/grid_layout.h"
#include "engine/content/fields.h"
#include "ui/boards/ui_leaderboard_entry.h"
#include "ui/hud/hud_hooks.h"
#include "ui/hud/player_list_layout.h"

namespace pimlet {
namespace {

int LocationsVersion() {
    const auto& version = HudHooks::Get().locationsVersion;
    // Without the hook the version stays 0, so locations cause no rebuild.
    return version ? version() : 0;
}

std::vector<NetworkedPimlet*> SortedPlayers() {
    std::vector<NetworkedPimlet*> players = NetworkedPimlet::All();
    std::erase_if(players, [](const NetworkedPimlet* pimlet) { return pimlet->IsBot(); });
    // Pairs compare the owner flag first and then the points, both descending. An owner with 10
    // points comes before players with 500 and 200, and equal players keep their order.
    std::ranges::stable_sort(players, std::greater{}, [](const NetworkedPimlet* pimlet) {
        return std::pair(pimlet->IsOwner(), pimlet->AchievementPoints());
    });
    return players;
}

// Administrators name players by their id.
std::string IdTagOf(const NetworkedPimlet& pimlet) {
    const ChatManager* chat = ChatManager::Instance();
    if (!chat || !chat->IsLocalPlayerAdmin()) return "";
    return fmt::format("({})", pimlet.OwnerId());
}

} // namespace

void UIPlayerList::Describe(Fields& fields) {
    fields.Required("gridLayout", m_gridLayout).Required("panel", m_panel).Required("title", m_title);
    fields.Required("playerListParent", m_playerListParent).Required("entryTemplate", m_entryTemplate);
}

void UIPlayerList::Open() {
    // Activated first, because the layout is computed from this object's size.
    m_playerListParent->SetActive(true);
    CreatePlayerList();
    m_isOpen = true;
}

void UIPlayerList::Close() {
    m_playerListParent->SetActive(false);
    m_isOpen = false;
}

void UIPlayerList::OnUpdate() {
    const bool stale = LocationsVersion() != m_shownLocationsVersion || L10n::Version() != m_shownTextsVersion;
    if (m_isOpen && stale) CreatePlayerList();
}

void UIPlayerList::CreatePlayerList() {
    const std::vector<NetworkedPimlet*> players = SortedPlayers();
    // The pool only grows. After a list of 8, a list of 5 reuses the first five rows and hides the
    // other three.
    while (m_playerListItems.size() < players.size()) {
        m_playerListItems.emplace_back(m_entryTemplate.Instantiate(&m_gridLayout->Object()).Get<UILeaderboardEntry>());
    }
    for (size_t i = 0; i < m_playerListItems.size(); ++i) m_playerListItems[i]->Object().SetActive(i < players.size());

    // The layout has to precede the row data, since the cell height decides between one and two
    // lines and a row fits its location to the cell's width.
    const bool twoLines = UpdateLayout(static_cast<int>(players.size())) >= PlayerListLayout::MIN_TWO_LINE_CELL_HEIGHT;
    // Storing both versions is what ends the stale state; otherwise OnUpdate would rebuild the
    // list every frame.
    m_shownLocationsVersion = LocationsVersion();
    m_shownTextsVersion = L10n::Version();
    const auto& placeOf = HudHooks::Get().indoorPlaceOf;
    for (size_t i = 0; i < players.size(); ++i) {
        const NetworkedPimlet& player = *players[i];
        m_playerListItems[i]->SetDataPlayerList(player.DisplayName(), IdTagOf(player), player.AchievementPoints(),
                                                player.IsOwner(), placeOf ? placeOf(player) : "", twoLines);
    }
}

float UIPlayerList::UpdateLayout(int count) {
    const PlayerListLayout layout(count, Widget::Of(*m_playerListParent).Size());
    m_title->SetText(L10n::Format(L10n::UI, "player_list.title", count));
    m_panel->Place(Align::Center, {0, layout.panelY}, layout.panel);
    // The title is narrowed by the padding on both sides: a panel 600 wide with a padding of 20
    // leaves it 560.
    m_title->GetWidget().Place(Align::Top, {0, -layout.PANEL_PADDING},
                               {layout.panel.x - 2 * layout.PANEL_PADDING, layout.TITLE_HEIGHT});
    m_gridLayout->GetWidget().Place(Align::Bottom, {0, layout.PANEL_PADDING}, layout.grid);
    m_gridLayout->cell = layout.cell;
    m_gridLayout->spacing = layout.CELL_SPACING;
    m_gridLayout->columns = layout.columns;
    // A row shortens its location to the width that it has.
    m_panel->LayOutNow();
    return layout.cell.y;
}

} // namespace pimlet
