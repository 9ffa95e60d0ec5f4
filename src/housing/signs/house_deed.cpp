/*
 * Lets a player claim a free house or decorate an owned one, and shows who owns it. Everything
 * starts from HouseId, which finds the house through its interior, and IsOwnHouse then chooses
 * between the two uses for both the prompt and the action.
 */
#include "housing/signs/house_deed.h"

#include "core/localization/l10n.h"
#include "core/progress_manager.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/rich_text.h"
#include "engine/content/fields.h"
#include "housing/client/housing_texts.h"
#include "housing/decorator_hooks.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {

void HouseDeed::Describe(Fields& fields) {
    fields("interior", m_interior)("promptAnchor", m_promptAnchor)("text", m_text);
}

int HouseDeed::HouseId() const {
    const HousingManager* housing = HousingManager::Instance();
    // An assigned interior comes first, otherwise the one above this object in the scene is taken.
    const HouseInterior* interior = m_interior ? m_interior.Get() : Object().GetInParents<HouseInterior>();
    return housing ? housing->TryGetHouseId(interior).value_or(NO_HOUSE) : NO_HOUSE;
}

bool HouseDeed::IsOwnHouse() const {
    return HousingManager::IsInstanced() && HousingManager::Instance()->IsLocalPlayerOwner(HouseId());
}

bool HouseDeed::CanInteract() const {
    const int houseId = HouseId();
    if (houseId == NO_HOUSE || !IHouseDecorator::Idle()) return false;

    // Instance() cannot be null here, because HouseId returns NO_HOUSE without a manager.
    const HousingManager& housing = *HousingManager::Instance();
    // An owner has to wait until the layout is ready locally. For others, a house without a
    // summary cannot be claimed yet.
    if (IsOwnHouse()) return housing.Local().IsLocalLayoutReady(houseId);
    const HouseSummary* summary = housing.TryGetSummary(houseId);
    return summary && summary->IsFree() && !housing.AreHousesFrozen() && housing.CanLocalPlayerClaim();
}

void HouseDeed::Interact() {
    // Asked again because things may have changed since the prompt appeared. It also guards the
    // uses of Idle() below.
    if (!CanInteract()) return;
    if (IsOwnHouse()) {
        IHouseDecorator::Idle()->Begin(HouseId());
    } else {
        IHouseDecorator::Idle()->OpenClaimConfirm(HouseId());
    }
}

std::string HouseDeed::InteractionPrompt() const {
    return L10n::Get(L10n::UI, IsOwnHouse() ? "prompt.house_decorate" : "prompt.house_claim");
}

void HouseDeed::Refresh() {
    if (!m_text) return;
    // The owner is looked up first, so an owned house keeps its name on the deed even while
    // housing is frozen.
    if (const auto owner = OwnerOf(HouseId())) {
        // The whole deed shrinks down to its smallest size before a name may break.
        const std::string name =
            HousingTexts::NameOnOneOrTwoLines(*m_text, *owner, HousingTexts::NameRoomOnALine(*m_text));
        m_text->SetText(L10n::Format(L10n::UI, "housing.deed_owned", name));
    } else if (HousingManager::IsInstanced() && HousingManager::Instance()->AreHousesFrozen()) {
        m_text->SetText(L10n::Get(L10n::UI, "housing.deed_frozen"));
    } else {
        const std::string rank = ProgressManager::GetRankName(HousingManager::RequiredRank());
        m_text->SetText(L10n::Format(L10n::UI, "housing.deed_free", rank));
    }
}

} // namespace pimlet
