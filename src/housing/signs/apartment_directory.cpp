/*
 * Composes the board's text from two columns of doors and picks the arrangement with the larger
 * letters. Refresh has ColumnTab work out where the second column starts, then tries two columns
 * and a single list on the label itself. Compose builds both from the same rows, with only the
 * separator differing. Sizes are read from the label after its text is set, so the last text tried
 * is the one on show.
 */
#include "housing/signs/apartment_directory.h"

#include "core/localization/l10n.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/rich_text.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/content/fields.h"
#include "housing/buildings/house_door.h"
#include "housing/client/housing_texts.h"
#include "housing/client/player_locations.h"

namespace pimlet {
namespace {

constexpr std::string_view LABEL_COLOR = "#B8862E";
constexpr std::string_view VACANT_COLOR = "#8A8178";
constexpr std::string_view INSIDE_COLOR = "#B8862E";
// The columns are as far apart as this is wide.
constexpr std::string_view COLUMN_GAP = "000";

} // namespace

void ApartmentDirectory::Column::Describe(Fields& fields) {
    fields("doors", doors)("labels", labels);
}

std::string ApartmentDirectory::Column::GetResident(size_t row, const Label& label) const {
    // A missing door gives an empty entry, just as a row past the end does, so one column may be
    // shorter or have gaps.
    if (row >= doors.size() || !doors[row]) return {};
    const HouseDoor& door = *doors[row];
    const auto owner = OwnerOf(door.HouseId());

    std::string entry = HousingTexts::Colored(LABEL_COLOR, row < labels.size() ? labels[row] : door.UnitLabel()) + "  ";
    entry += owner ? HousingTexts::FittedName(label, *owner, HousingTexts::LongestNameWidth(label))
                   : HousingTexts::Colored(VACANT_COLOR, L10n::Get(L10n::UI, "housing.elevator.vacant"));
    if (const int inside = PlayerLocations::CountInHouse(door.HouseId()); inside > 0)
        entry += "  " + HousingTexts::Colored(INSIDE_COLOR, "(" + PlayerLocations::FormatInsideCount(inside) + ")");
    return entry;
}

void ApartmentDirectory::Describe(Fields& fields) {
    fields("text", m_text)("heading", m_heading)("first", m_first)("second", m_second);
}

// The first column's doors come before the second's and missing doors are skipped. InsideCounts
// keeps this order.
std::vector<int> ApartmentDirectory::HouseIds() const {
    std::vector<int> houseIds;
    for (const Column* column : {&m_first, &m_second}) {
        for (const Ref<HouseDoor>& door : column->doors) {
            if (door) houseIds.push_back(door->HouseId());
        }
    }
    return houseIds;
}

bool ApartmentDirectory::ShowsHouse(int houseId) const {
    return std::ranges::count(HouseIds(), houseId) > 0;
}

std::vector<int> ApartmentDirectory::InsideCounts() const {
    std::vector<int> counts;
    for (const int houseId : HouseIds()) counts.push_back(PlayerLocations::CountInHouse(houseId));
    return counts;
}

void ApartmentDirectory::Refresh() {
    if (!m_text) return;
    const std::string tab = ColumnTab();
    if (tab.empty()) return m_text->SetText(Compose(""));

    const float sizeInTwoColumns = ShowAndMeasure(Compose(tab));
    // The list was set last and simply stays if it wins, otherwise the two columns are put back.
    // With size 20 in two columns, a list at 24 loses and one at 25 stays.
    if (ShowAndMeasure(Compose("\n")) < sizeInTwoColumns * LIST_MIN_GAIN) m_text->SetText(Compose(tab));
}

float ApartmentDirectory::ShowAndMeasure(std::string text) {
    m_text->SetText(std::move(text));
    return m_text->ArrangedIn(m_text->GetWidget().LocalRect()).size;
}

std::string ApartmentDirectory::Title() const {
    std::string title = "<b>" + ToUpper(L10n::Get(L10n::UI, "housing.directory")) + "</b>";
    if (!m_heading.empty()) title += HousingTexts::Colored(LABEL_COLOR, "  ·  <b>" + m_heading + "</b>");
    return title + "\n";
}

// Each column gets the share of the board that its widest entry asks for.
std::string ApartmentDirectory::ColumnTab() const {
    float left = 0, right = 0;
    for (size_t row = 0; row < m_first.doors.size(); ++row) {
        left = std::max(left, m_text->Measure(m_first.GetResident(row, *m_text)).x);
        right = std::max(right, m_text->Measure(m_second.GetResident(row, *m_text)).x);
    }
    // Without a second column, or with only empty entries in it, there is no tab, and Refresh
    // shows the first column alone.
    if (m_second.doors.empty() || right <= 0) return {};
    const float start = left + m_text->Measure(COLUMN_GAP).x;
    // The start is a share of the full width, so it holds at whatever size the letters end up.
    // Rounding up to a tenth of a percent keeps the gap from shrinking: a start of 200 and a right
    // width of 400 give 33.33, written as 33.4%.
    return fmt::format("<pos={:.1f}%>", std::ceil(start / (start + right) * 1000) / 10);
}

std::string ApartmentDirectory::Compose(std::string_view separator) const {
    std::string text = Title();
    for (size_t row = 0; row < m_first.doors.size(); ++row) {
        text += "\n" + m_first.GetResident(row, *m_text);
        const std::string right = m_second.GetResident(row, *m_text);
        // With a line break as separator the list runs row by row: first column's row 0, second
        // column's row 0, then row 1 of each. An empty right entry adds no separator, so no blank
        // line appears for it.
        if (!right.empty() && !separator.empty()) text.append(separator).append(right);
    }
    return text;
}

} // namespace pimlet
