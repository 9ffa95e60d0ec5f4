/*
 * Reads a door's address out of its object name, handles going in, and writes the sign. The prompt
 * and the sign both depend on the house's state: the prompt uses the summary held by the housing
 * manager, and the sign uses the owner and the number of players inside. Going in is passed to the
 * manager's local side.
 */
#include "housing/buildings/house_door.h"

#include "avatar/world/doors/door_marker.h"
#include "core/localization/l10n.h"
#include "core/progress_manager.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/rich_text.h"
#include "engine/content/fields.h"
#include "housing/client/housing_texts.h"
#include "housing/client/player_locations.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {
namespace {

constexpr std::string_view NAME_PREFIX = "HouseDoor_";
constexpr std::string_view SALE_COLOR = "#B83A16";
constexpr std::string_view DETAILS_COLOR = "#5C534C";

// Puts a space wherever a capital follows a small letter: "RoseCourt" becomes "Rose Court", while
// "ABCTower" and "Block2A" stay as they are. It works on decoded characters, so accented letters
// count too.
std::string SpaceWords(std::string_view name) {
    std::string spaced;
    bool afterLowerCase = false;
    for (const char32_t character : DecodeUtf8(name)) {
        if (afterLowerCase && UnicodeCategory(character) == "Lu") spaced += ' ';
        AppendCodePoint(spaced, character);
        afterLowerCase = UnicodeCategory(character) == "Ll";
    }
    return spaced;
}

std::string SaleText() {
    const std::string text =
        L10n::Format(L10n::UI, "housing.sign_free", ProgressManager::GetRankName(HousingManager::RequiredRank()));
    // The first line is the headline, in capitals and its own colour; the rest keeps its line
    // break and takes the details colour. A translation without a line break is all headline,
    // since the minimum turns npos into the text's length.
    const size_t lineEnd = std::min(text.find('\n'), text.size());
    return HousingTexts::Colored(SALE_COLOR, ToUpper(text.substr(0, lineEnd))) +
           HousingTexts::Colored(DETAILS_COLOR, text.substr(lineEnd));
}

std::string InsideLine(int count) {
    // An empty house adds nothing, not even the line break, so the sign has no blank line.
    if (count == 0) return {};
    return "\n<size=55%>" + HousingTexts::Colored(DETAILS_COLOR, PlayerLocations::FormatInsideCount(count)) + "</size>";
}

} // namespace

HouseDoor::Address HouseDoor::ParseLocation(std::string_view objectName) {
    if (objectName.starts_with(NAME_PREFIX)) objectName.remove_prefix(NAME_PREFIX.size());
    // Splits at the last underscore, so a building's name may contain one: "HouseDoor_Old_Mill_3"
    // gives "Old_Mill" and "3".
    const size_t split = objectName.rfind('_');
    // With no underscore, or only a leading one, the whole name is the building and the unit is
    // empty.
    if (split == 0 || split == std::string_view::npos) return {SpaceWords(objectName), ""};
    return {SpaceWords(objectName.substr(0, split)), std::string(objectName.substr(split + 1))};
}

void HouseDoor::Describe(Fields& fields) {
    fields("houseId", m_houseId)("interior", m_interior)("marker", m_marker);
    fields("promptAnchor", m_promptAnchor)("signText", m_signText);
}

HouseInterior* HouseDoor::Interior() const {
    return m_interior.Get();
}

DoorMarker* HouseDoor::Marker() const {
    return m_marker.Get();
}

std::string HouseDoor::PlaceName() const {
    const auto [building, unit] = ParseLocation(Object().Name());
    return unit.empty() ? building : building + " " + unit;
}

bool HouseDoor::CanInteract() const {
    // All of these must hold, and Interact checks them again before it goes in.
    return HousingManager::IsInstanced() && m_interior && m_marker && DoorMarker::CanStartTransition();
}

void HouseDoor::Interact() {
    if (CanInteract()) HousingManager::Instance()->Local().EnterHouse(*this);
}

std::string HouseDoor::InteractionPrompt() const {
    const HousingManager* housing = HousingManager::Instance();
    // Without a manager the summary is null as well, so the return below also protects the later
    // uses of housing.
    const HouseSummary* summary = housing ? housing->TryGetSummary(m_houseId) : nullptr;
    if (!summary) return L10n::Get(L10n::UI, "prompt.enter");
    // Ownership is checked before whether the house is free, so owners get their own wording.
    if (housing->IsLocalPlayerOwner(m_houseId)) return L10n::Get(L10n::UI, "prompt.house_enter_own");
    return L10n::Get(L10n::UI, summary->IsFree() ? "prompt.house_visit_free" : "prompt.house_visit");
}

std::vector<int> HouseDoor::InsideCounts() const {
    return {PlayerLocations::CountInHouse(m_houseId)};
}

void HouseDoor::Refresh() {
    if (!m_signText) return;
    const std::string inside = InsideLine(PlayerLocations::CountInHouse(m_houseId));
    const std::optional<std::string> owner = OwnerOf(m_houseId);

    // The colour and size tags in the sale text and the inside line need rich text, so it is
    // switched on before either is set.
    m_signText->style.rich = true;
    if (!owner) {
        m_signText->SetText(SaleText() + inside);
    } else {
        // On one line at the sign's own size, so that the count below keeps its size.
        const float room = HousingTexts::NameRoomOnALine(*m_signText);
        m_signText->SetText(HousingTexts::FittedName(*m_signText, *owner, room) + inside);
    }
}

} // namespace pimlet
