#include "avatar/presence/pimlet_name_plate.h"

#include <optional>

#include "avatar/look/pimlet_skin.h"
#include "avatar/networked_pimlet.h"
#include "avatar/presence/user_name_manager.h"
#include "avatar/riding/platform_rider_sync.h"
#include "avatar/world/interaction/interaction_zone.h"
#include "chat/ui_chat_bubble.h"
#include "core/game_manager.h"
#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"

namespace pimlet {
namespace {

constexpr char NAME_MARK = '\x01';
constexpr float NAME_LINE = 0.32f;
constexpr int HIGHEST_TOWER = 32;

ProcessWide<bool> s_namesHidden;

struct Ride {
    NetworkedPimlet* rider;
    NetworkedPimlet* carrier;
};

// This frame's rides, and the carriers whose names were lifted.
ProcessWide<std::vector<Ride>> s_rides;
ProcessWide<std::vector<Ref<NetworkedPimlet>>> s_lifted;

NetworkedPimlet* CarrierOf(NetworkedPimlet& pimlet) {
    const auto* riding = pimlet.Object().Get<PlatformRiderSync>();
    const PlatformRiderSync* carrier = riding ? riding->StandingOnPimlet() : nullptr;
    return carrier ? carrier->Object().Get<NetworkedPimlet>() : nullptr;
}

// A name without its body would float in mid-air, as the own one does when the camera backs into a wall. The own one
// would also stand before the words that the player has come to read, such as those of a deed.
bool NameMayShow(const NetworkedPimlet& pimlet) {
    const PimletSkin& skin = pimlet.Skin();
    if (*s_namesHidden || skin.IsDisguised() || !skin.IsModelInSight()) return false;
    return &pimlet != GameManager::LocalPimlet() || !InteractionZone::HidesOwnName();
}

NetworkedPimlet* RiderOf(NetworkedPimlet& pimlet) {
    const auto ride = std::ranges::find(*s_rides, &pimlet, &Ride::carrier);
    return ride == s_rides->end() ? nullptr : ride->rider;
}

float NameHeight(NetworkedPimlet& pimlet, int depth);

// The height of the highest name that shows on an avatar and on those riding it, if any does.
std::optional<float> HighestNameShown(NetworkedPimlet& pimlet, int depth) {
    if (NameMayShow(pimlet)) return NameHeight(pimlet, depth);
    NetworkedPimlet* rider = depth < HIGHEST_TOWER ? RiderOf(pimlet) : nullptr;
    return rider ? HighestNameShown(*rider, depth + 1) : std::nullopt;
}

// The height of an avatar's name: its own, or a line above the highest name shown on whoever rides it. A rider whose
// name is hidden leaves its line free.
float NameHeight(NetworkedPimlet& pimlet, int depth) {
    const float own = pimlet.Skin().OverheadHeight();
    NetworkedPimlet* rider = depth < HIGHEST_TOWER ? RiderOf(pimlet) : nullptr;
    const std::optional<float> above = rider ? HighestNameShown(*rider, depth + 1) : std::nullopt;
    return above ? std::max(own, *above + NAME_LINE) : own;
}

std::string StyleAfkTag(const std::string& piece) {
    return IsBlank(piece) ? piece : "<size=60%><voffset=0.2em><alpha=#A0>" + piece + "<alpha=#FF></voffset></size>";
}

} // namespace

void PimletNamePlate::StackOverRiders() {
    // A dedicated server draws nothing and builds no names, and it would only walk its whole crowd here.
    if (Application::IsHeadless()) return;
    s_rides->clear();
    for (const auto& [id, pimlet] : NetworkedPimlet::ClientIdToPimlets()) {
        if (!pimlet || !pimlet->IsClient()) continue;
        if (NetworkedPimlet* carrier = CarrierOf(*pimlet)) s_rides->push_back({pimlet.Get(), carrier});
    }
    for (const Ref<NetworkedPimlet>& lifted : std::exchange(*s_lifted, {})) {
        if (lifted && std::ranges::count(*s_rides, lifted.Get(), &Ride::carrier) == 0)
            lifted->Skin().SetOverheadLift(0);
    }
    for (const Ride& ride : *s_rides) {
        PimletSkin& skin = ride.carrier->Skin();
        skin.SetOverheadLift(NameHeight(*ride.carrier, 0) - skin.OverheadHeight());
        s_lifted->emplace_back(ride.carrier);
    }
}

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
    const bool mayShow = NameMayShow(m_pimlet);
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
