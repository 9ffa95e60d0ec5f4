#include "avatar/presence/pimlet_name_plate.h"

#include "avatar/look/pimlet_skin.h"
#include "avatar/networked_pimlet.h"
#include "avatar/presence/user_name_manager.h"
#include "chat/ui_chat_bubble.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"

namespace pimlet {
namespace {

constexpr char NAME_MARK = '\x01';

ProcessWide<bool> s_namesHidden;

std::string StyleAfkTag(const std::string& piece) {
    return IsBlank(piece) ? piece : "<size=60%><voffset=0.2em><alpha=#A0>" + piece + "<alpha=#FF></voffset></size>";
}

} // namespace

bool PimletNamePlate::NamesHidden() {
    return *s_namesHidden;
}

void PimletNamePlate::SetNamesHidden(bool hidden) {
    *s_namesHidden = hidden;
    for (NetworkedPimlet* pimlet : NetworkedPimlet::All()) pimlet->ApplyNameVisibility();
}

std::string PimletNamePlate::FormatAfkName(const std::string& userName) {
    const std::string pattern = L10n::Format(L10n::UI, "player.afk_name", NAME_MARK);
    const size_t mark = pattern.find(NAME_MARK);
    if (mark == std::string::npos) return userName;
    return StyleAfkTag(pattern.substr(0, mark)) + userName + StyleAfkTag(pattern.substr(mark + 1));
}

PimletNamePlate::PimletNamePlate(NetworkedPimlet& pimlet) : m_pimlet(pimlet) {
    const auto refreshOnClients = [this](const auto&, const auto&, NetSide side) {
        if (side == NetSide::Client) RefreshNameText();
    };
    pimlet.m_userName.Changed.Connect(&pimlet, refreshOnClients);
    pimlet.m_isAfk.Changed.Connect(&pimlet, refreshOnClients);
    pimlet.RankChanged.Connect(&pimlet, [this](Rank) { RefreshMaterial(); });
    L10n::LocaleChanged().Connect(&pimlet, [this] {
        if (m_pimlet.IsClient()) RefreshNameText();
    });
}

void PimletNamePlate::StartClient() {
    RefreshNameText();
    RefreshMaterial();
    ApplyNameVisibility();
}

std::string PimletNamePlate::DisplayName() const {
    return m_pimlet.IsAfk() ? FormatAfkName(m_pimlet.UserName()) : m_pimlet.UserName();
}

void PimletNamePlate::ApplyNameVisibility() {
    const PimletSkin& skin = m_pimlet.Skin();
    // A name without its body would float in mid-air, as the own one does when the camera backs into a wall.
    const bool mayShow = !NamesHidden() && !skin.IsDisguised() && skin.IsModelInSight();
    UIChatBubble* bubble = skin.ChatBubble();
    if (bubble) bubble->ShowUserNameWhenHidden = mayShow;
    if (Label* name = skin.UserNameText()) name->Object().SetActive(mayShow && !(bubble && bubble->IsDisplayed()));
}

void PimletNamePlate::RefreshNameText() {
    if (Label* name = m_pimlet.Skin().UserNameText()) name->SetText(DisplayName());
}

void PimletNamePlate::RefreshMaterial() {
    Label* name = m_pimlet.Skin().UserNameText();
    const UserNameManager* manager = UserNameManager::Instance();
    if (name && manager) manager->GetMaterialPerRank(m_pimlet.CurrentRank()).ApplyTo(*name);
}

} // namespace pimlet
