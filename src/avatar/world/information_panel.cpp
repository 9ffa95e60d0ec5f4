/*
 * Keeps three labels up to date from the spawner's signals and one synced number. The server alone
 * raises that number, once for each spawn that is not a bot, and saves it; clients write it out
 * when the sync changes it. The online count is not stored here: clients ask for it anew at each
 * spawn and despawn. The spawner has to exist when the network starts, since the handlers are
 * connected to it there.
 */
#include "avatar/world/information_panel.h"

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "chat/chat_manager.h"
#include "core/game_manager.h"
#include "core/saves/save_utils.h"
#include "engine/canvas/label.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr float SEND_INTERVAL = 0.1f;

} // namespace

void InformationPanel::Describe(Fields& fields) {
    fields.Required("onlinePlayerText", m_onlinePlayerText).Required("lastPlayerNameText", m_lastPlayerNameText);
    fields.Required("totalPimletCountText", m_totalPimletCountText);
}

void InformationPanel::OnCreate() {
    m_totalPlayerCount.SetSendInterval(SEND_INTERVAL);
    m_totalPlayerCount.Changed.Connect(this, [this](int32_t, int32_t total, NetSide side) {
        if (side == NetSide::Client) m_totalPimletCountText->SetText(std::to_string(total));
    });
}

void InformationPanel::OnStartNetwork() {
    PimletSpawner& spawner = *PimletSpawner::Instance();
    spawner.OnSpawned.Connect(this, [this](NetworkedPimlet& avatar, const std::string& userName) {
        if (IsServer() && !avatar.IsBot()) CountJoin();
        if (IsClient()) ShowArrival(avatar, userName);
    });
    spawner.OnDespawned.Connect(this, [this](NetworkedPimlet&, int) {
        if (IsClient()) ShowOnlineCount();
    });
}

void InformationPanel::OnStartServer() {
    m_totalPlayerCount = SaveUtils::LoadOr(TOTAL_PLAYER_COUNT_KEY, 0);
}

void InformationPanel::OnStartClient() {
    // Covers a local avatar that is already there, whose spawn signal may have come before the
    // handlers were connected.
    if (const NetworkedPimlet* own = GameManager::LocalPimlet()) ShowArrival(*own, own->UserName());
    // Writes the present total at once, so that the label does not wait for the next change.
    m_totalPimletCountText->SetText(std::to_string(m_totalPlayerCount.Get()));
}

void InformationPanel::OnStopNetwork() {
    // The spawner can be gone before the panel when things shut down.
    if (PimletSpawner* spawner = PimletSpawner::Instance()) {
        spawner->OnSpawned.Disconnect(this);
        spawner->OnDespawned.Disconnect(this);
    }
}

void InformationPanel::CountJoin() {
    // With 41 saved, the next player to join makes it 42, and 42 is what gets saved.
    m_totalPlayerCount = m_totalPlayerCount + 1;
    SaveUtils::SaveInBackground(TOTAL_PLAYER_COUNT_KEY, m_totalPlayerCount.Get());
}

void InformationPanel::ShowArrival(const NetworkedPimlet& avatar, const std::string& userName) {
    ShowOnlineCount();
    if (avatar.IsBot()) return;
    m_lastPlayerNameText->SetText(fmt::format("\"{}\"", userName));

    const NetworkedPimlet* own = GameManager::LocalPimlet();
    const ChatManager* chat = ChatManager::Instance();
    // No toast for the player's own arrival, nor for avatars that spawn before the player has one.
    if (own && own != &avatar && chat && chat->IsPlayerCountLowForJoinLeaveMessages() && UIManager::IsInstanced()) {
        UIManager::Instance()->OpenNewPlayerNotification(userName);
    }
}

void InformationPanel::ShowOnlineCount() {
    m_onlinePlayerText->SetText(std::to_string(NetworkedPimlet::HumanPlayerCount()));
}

} // namespace pimlet
