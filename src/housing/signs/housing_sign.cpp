/*
 * Keeps a sign's text current by listening to three signals: house summaries, player locations and
 * the language. Each can lead to Rewrite, which notes the current counts and then has the subclass
 * redraw through Refresh. A headless process subscribes to nothing and draws nothing.
 */
#include "housing/signs/housing_sign.h"

#include "core/localization/l10n.h"
#include "engine/base/application.h"
#include "housing/client/player_locations.h"
#include "housing/housing_manager.h"

namespace pimlet {

std::optional<std::string> HousingSign::OwnerOf(int houseId) {
    const HousingManager* housing = HousingManager::Instance();
    const HouseSummary* summary = housing ? housing->TryGetSummary(houseId) : nullptr;
    return summary && !summary->IsFree() ? std::optional(summary->OwnerName) : std::nullopt;
}

void HousingSign::OnStart() {
    if (Application::IsHeadless()) return;
    if (HousingManager* housing = HousingManager::Instance()) {
        housing->OnSummaryChanged.Connect(this, [this](int houseId) {
            if (ShowsHouse(houseId)) Rewrite();
        });
    }
    // Compared with the counts of the last rewrite: {2, 0} against {2, 0} redraws nothing, and a
    // sign that keeps the default empty list is never redrawn from here.
    PlayerLocations::Changed().Connect(this, [this] {
        if (InsideCounts() != m_shownInside) Rewrite();
    });
    L10n::LocaleChanged().Connect(this, &HousingSign::Rewrite);
    Rewrite();
}

void HousingSign::Rewrite() {
    m_shownInside = InsideCounts();
    Refresh();
}

} // namespace pimlet
