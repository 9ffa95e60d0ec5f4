/*
 * Lets the player choose a name and a skin, hands both to SkinManager and moves on to the join
 * page. m_availableSkins and the selector's items run in the same order, so the selector's index
 * is what ties a title to its skin. Initialize wires the controls and builds that list;
 * OnActivated builds it again, so that a rank or a choice saved since then counts. The join button
 * and the name field both end in OnClick_JoinButton, which also saves the two choices for the next
 * visit.
 */
#include "ui/front_end/ui_create_character_page.h"

#include "avatar/look/skin_manager.h"
#include "avatar/networked_pimlet.h"
#include "core/catalogues/pimlet_skin_database.h"
#include "core/launch_options.h"
#include "core/saves/save_utils.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/selector.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "engine/net/network_manager.h"
#include "ui/front_end/skin_preview.h"
#include "ui/front_end/user_names.h"
#include "ui/ui_manager.h"

namespace pimlet {

void UICreateCharacterPage::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields("selfHostOffline", m_selfHostOffline).Required("preview", m_preview);
    fields.Required("skinSelector", m_skinSelector).Required("lockedSkinsHint", m_lockedSkinsHint);
    fields.Required("usernameField", m_usernameField).Required("randomNameButton", m_randomNameButton);
    fields.Required("goBackButton", m_goBackButton).Required("joinButton", m_joinButton);
}

void UICreateCharacterPage::Initialize(PageId id) {
    UIPage::Initialize(id);
    // A connect option given at launch overrides the described value, so Join then leaves the
    // in-process transport off.
    if (!LaunchOptions::Current().connect.empty()) m_selfHostOffline = false;

    m_usernameField->SetValidator(&UserNameInputValidator::Validate);
    m_usernameField->Submitted.Connect(this, [this](const std::string&) { OnClick_JoinButton(); });
    m_joinButton->Clicked.Connect(this, &UICreateCharacterPage::OnClick_JoinButton);
    m_goBackButton->Clicked.Connect(this, &UICreateCharacterPage::OnClick_GoBackButton);
    m_randomNameButton->Clicked.Connect(this, &UICreateCharacterPage::OnClick_RandomNameButton);
    m_skinSelector->Changed.Connect(this, [this](int) { m_preview->TryOn(*SelectedSkin()); });
    L10n::LocaleChanged().Connect(this, &UICreateCharacterPage::RetitleSkins);
    RebuildSkinSelector();
}

Control* UICreateCharacterPage::GamepadDefaultSelection() const {
    return m_joinButton.Get();
}

void UICreateCharacterPage::OnActivated() {
    UIPage::OnActivated();
    // An empty name is no name, as a missing one is.
    const std::string saved = SaveUtils::LoadOr(SELECTED_USERNAME_KEY, std::string());
    m_usernameField->SetText(Trim(saved).empty() ? RandomUserName() : saved);
    RebuildSkinSelector();
}

void UICreateCharacterPage::OnUpdate() {
    // Looked at in every update, and on the trimmed text, so a name of spaces alone disables the
    // button too.
    m_joinButton->interactable = !TrimmedName().empty();
    // Cancel is ignored while the player is typing, so that it cannot close the page from within
    // the name field.
    if (Input::Pressed(InputConsts::Action::UICancel) && !CanvasEvents::IsTyping()) m_goBackButton->Submit();
}

void UICreateCharacterPage::RebuildSkinSelector() {
    const PimletSkinDatabase* database = SkinManager::Database();
    if (!database) return;
    const Rank savedRank = NetworkedPimlet::LoadSavedRank();
    m_availableSkins.clear();
    for (const PimletSkinData& skin : database->Skins()) {
        // The list keeps pointers to the database's own entries, which is why the loop takes
        // references: the address of a copy would dangle.
        if (skin.IsUnlocked(savedRank)) m_availableSkins.push_back(&skin);
    }
    m_lockedSkinsHint->SetActive(std::ssize(m_availableSkins) < database->Count());
    // The items go in before the index, because SelectSavedSkin picks a position in this new list.
    RetitleSkins();
    SelectSavedSkin();
}

void UICreateCharacterPage::RetitleSkins() {
    std::vector<std::string> titles;
    for (const PimletSkinData* skin : m_availableSkins) titles.push_back(skin->DisplayName());
    m_skinSelector->SetItems(std::move(titles));
}

void UICreateCharacterPage::SelectSavedSkin() {
    const auto savedId = SaveUtils::LoadOr<int32_t>(SELECTED_SKIN_KEY, -1);
    const auto saved = std::ranges::find(m_availableSkins, savedId, &PimletSkinData::Id);
    // With unlocked ids 2, 5 and 9, a saved 5 gives index 1. A saved id that is not in the list,
    // such as 7, falls back to the first skin.
    m_skinSelector->SetIndex(saved == m_availableSkins.end() ? 0 : static_cast<int>(saved - m_availableSkins.begin()));
    if (const PimletSkinData* skin = SelectedSkin()) m_preview->Wear(*skin);
}

const PimletSkinData* UICreateCharacterPage::SelectedSkin() const {
    if (m_availableSkins.empty()) return nullptr;
    // The empty list has to be dealt with first: the upper bound would be -1, below the lower one,
    // which clamp does not allow. With three skins, an index of 5 gives the last, at 2.
    return m_availableSkins[std::clamp<ptrdiff_t>(m_skinSelector->Index(), 0, std::ssize(m_availableSkins) - 1)];
}

int32_t UICreateCharacterPage::SelectedSkinId() const {
    return SelectedSkin() ? SelectedSkin()->Id : 0;
}

std::string UICreateCharacterPage::TrimmedName() const {
    return Trim(m_usernameField->Text());
}

void UICreateCharacterPage::OnClick_RandomNameButton() {
    m_usernameField->SetText(RandomUserName(TrimmedName()));
}

void UICreateCharacterPage::OnClick_GoBackButton() {
    UIManager::Instance()->PopCurrentPage();
}

void UICreateCharacterPage::OnClick_JoinButton() {
    const std::string name = TrimmedName();
    // Submitting the name field gets here without the button, so the name is checked again. A page
    // that is already hiding ignores further requests.
    if (IsHiding() || name.empty()) return;
    Join(SelectedSkinId(), name, m_selfHostOffline);
    // Join took its own copy of the name, so this one is still whole.
    SaveUtils::Save(SELECTED_USERNAME_KEY, name);
    SaveUtils::Save(SELECTED_SKIN_KEY, SelectedSkinId());
}

void UICreateCharacterPage::Join(int32_t skinId, std::string username, bool selfHostOffline) {
    SkinManager::Instance()->SetSkinAndUsername(skinId, std::move(username));
    NetworkManager& network = *NetworkManager::Instance();
    network.UseInProcessTransport(selfHostOffline);
    Log::Info("Client transport set as {}", network.ClientTransportName());
    UIManager::Instance()->ShowPage(PageId::JOIN_SERVER, {.popPrevious = true});
}

} // namespace pimlet
