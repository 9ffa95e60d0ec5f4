/*
 * Sums up a building for those outside it. OnStart collects the house ids once, and Refresh,
 * ShowsHouse and CountInside all work from that list, so doors added later are not counted.
 */
#include "housing/signs/apartment_vacancy_sign.h"

#include "core/localization/l10n.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/buildings/house_door.h"
#include "housing/client/housing_texts.h"
#include "housing/client/player_locations.h"

namespace pimlet {
namespace {

constexpr std::string_view VACANCY_COLOR = "#4DFF88";
constexpr std::string_view FULL_COLOR = "#FFC56B";
constexpr std::string_view DETAILS_COLOR = "#D9D2C5";

} // namespace

void ApartmentVacancySign::Describe(Fields& fields) {
    fields("text", m_text)("hallway", m_hallway)("extraDoors", m_extraDoors);
}

// The ids are collected before the base class starts, so that they are there for whatever it
// calls. Doors on inactive objects count too. A door that is both listed as extra and below the
// hallway would be entered, and counted, twice.
void ApartmentVacancySign::OnStart() {
    for (const Ref<HouseDoor>& door : m_extraDoors) {
        if (door) m_houseIds.push_back(door->HouseId());
    }
    if (m_hallway) {
        for (const HouseDoor* door : m_hallway->Object().GetAllInChildren<HouseDoor>(Inactive::Include))
            m_houseIds.push_back(door->HouseId());
    }
    HousingSign::OnStart();
}

bool ApartmentVacancySign::ShowsHouse(int houseId) const {
    return std::ranges::count(m_houseIds, houseId) > 0;
}

// Players in the building and players in its apartments are counted separately and added up.
int ApartmentVacancySign::CountInside() const {
    int inside = PlayerLocations::CountInBuilding(m_hallway.Get());
    for (const int houseId : m_houseIds) inside += PlayerLocations::CountInHouse(houseId);
    return inside;
}

void ApartmentVacancySign::Refresh() {
    // With no houses the free count would be 0 and the sign would claim to be full, so its text is
    // left alone.
    if (!m_text || m_houseIds.empty()) return;
    // A house without a known owner counts as free. With 12 houses and 3 owners this gives 9, and
    // the details get 9 and 12.
    const auto free = std::ranges::count_if(m_houseIds, [](int houseId) { return !OwnerOf(houseId); });

    const std::string headline = L10n::Get(L10n::UI, free > 0 ? "housing.vacancy" : "housing.no_vacancy");
    std::string details = free > 0 ? L10n::Format(L10n::UI, "housing.vacancy_count", free, m_houseIds.size())
                                   : L10n::Get(L10n::UI, "housing.visitors_welcome");
    if (const int inside = CountInside(); inside > 0) details += "\n" + PlayerLocations::FormatInsideCount(inside);

    m_text->SetText(fmt::format("{}\n<size=60%>{}</size>",
                                HousingTexts::Colored(free > 0 ? VACANCY_COLOR : FULL_COLOR, ToUpper(headline)),
                                HousingTexts::Colored(DETAILS_COLOR, details)));
}

} // namespace pimlet
