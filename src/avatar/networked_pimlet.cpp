/*
 * Joins an avatar's parts to its life on the network and keeps a process-wide map from client id
 * to avatar. OnStartNetwork gives it an id and a plain layer, which the server or owner start may
 * then replace, so it has to come first. The owner's copy also takes over the game's controls and
 * runs the progress, idle and crowd checks in each frame. OnStopNetwork undoes the registration,
 * because the object may be used again.
 */
#include "avatar/networked_pimlet.h"

#include "avatar/achievements/crowd_achievements.h"
#include "avatar/achievements/pimlet_tower_achievement.h"
#include "avatar/effects/player_spawn_fx.h"
#include "avatar/look/blob_shadow.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/player_controller.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/pimlet_spawner.h"
#include "avatar/sound/pimlet_audio.h"
#include "avatar/teleport/unstuck_service.h"
#include "chat/chat_text.h"
#include "chat/ui_chat_bubble.h"
#include "core/game_manager.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "core/progress_manager.h"
#include "core/saves/save_lock.h"
#include "core/saves/save_utils.h"
#include "engine/animation/animator.h"
#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

constexpr float SLOW_SEND_INTERVAL = 1;
constexpr std::string_view PLAYER_LAYER = "Player";

ProcessWide<std::map<int, Ref<NetworkedPimlet>>> s_clientIdToPimlets;

} // namespace

std::map<int, Ref<NetworkedPimlet>>& NetworkedPimlet::ClientIdToPimlets() {
    return *s_clientIdToPimlets;
}

NetworkedPimlet* NetworkedPimlet::Find(int clientId) {
    const auto entry = s_clientIdToPimlets->find(clientId);
    // Null stands both for an unknown id and for an entry whose avatar is gone.
    return entry == s_clientIdToPimlets->end() ? nullptr : entry->second.Get();
}

std::vector<NetworkedPimlet*> NetworkedPimlet::All() {
    std::vector<NetworkedPimlet*> all;
    for (const auto& [clientId, avatar] : *s_clientIdToPimlets) {
        if (avatar) all.push_back(avatar.Get());
    }
    return all;
}

int NetworkedPimlet::HumanPlayerCount() {
    // Counts the avatars for which IsBot is false, so it relies on OnStartNetwork having set the
    // flag.
    return static_cast<int>(std::ranges::count(All(), false, &NetworkedPimlet::IsBot));
}

bool NetworkedPimlet::IsClientAfk(int clientId) {
    const NetworkedPimlet* avatar = Find(clientId);
    // An id without an avatar counts as not idle.
    return avatar && avatar->IsAfk();
}

Rank NetworkedPimlet::LoadSavedRank() {
    const ProgressManager* ranks = ProgressManager::Instance();
    const GameManager* game = GameManager::Instance();
    if (!ranks || !game) return Rank::NONE;
    // Worked out afresh from the save file, not from the networked points, so it needs no avatar.
    // Without both managers the rank is NONE.
    return ranks->GetRank(SavedProgress::Load().ComputeSavedPoints(game->AchievementDataList(), *ranks));
}

void NetworkedPimlet::Describe(Fields& fields) {
    fields("character", m_character)("controller", m_controller)("skin", m_skin)("audio", m_audio);
    fields("blobShadow", m_blobShadow);
}

// These getters dereference their part, so it must be set. The shadow alone is handed out as a
// pointer, which callers have to check.
NetworkedThirdPersonCharacter& NetworkedPimlet::Character() const {
    return *m_character;
}
PlayerController& NetworkedPimlet::Controller() const {
    return *m_controller;
}
PimletSkin& NetworkedPimlet::Skin() const {
    return *m_skin;
}
PimletAudio& NetworkedPimlet::Audio() const {
    return *m_audio;
}
BlobShadow* NetworkedPimlet::Shadow() const {
    return m_blobShadow.Get();
}

void NetworkedPimlet::SetUserName_Server(std::string_view name) {
    if (!RequireServer()) return;
    m_userName = ChatText::SanitizeUserName(name);
    if (auto* leaderboard = LeaderboardManager::Instance()) {
        // Passes on the stored name, already sanitized, and not the raw argument.
        leaderboard->TryUpdateLeaderboardUsername(LeaderboardId(), UserName());
    }
}

void NetworkedPimlet::SetLeaderboardId(int16_t id) {
    if (RequireServer()) m_leaderboardId = id;
}

void NetworkedPimlet::SendLeaderboardToken_Server(const std::string& token) {
    if (RequireServer()) m_progress.RpcClient_SetLeaderboardToken.ToOwner(token);
}

void NetworkedPimlet::SetChatBubbleText(std::string text, float duration) {
    if (UIChatBubble* bubble = m_skin->ChatBubble()) {
        // Caps a long duration; a shorter one passes unchanged.
        bubble->SetText(std::move(text), std::min(duration, CHAT_BUBBLE_MAX_DURATION));
    }
}

void NetworkedPimlet::PlayEmote(int listIndex) {
    const EmoteData* emote = GameManager::Instance()->EmoteDataList().Find(listIndex);
    if (!emote) return;
    // A cancelable emote is ended before the next is chosen. One that cannot be cancelled is left
    // running, though the new choice is still entered.
    if (m_character->IsPlayingCancelableEmote()) m_character->StopEmoting();
    // The input is the emote's own Index plus one, not listIndex: Index 4 is entered as 5.
    m_character->SelectedEmoteInput = emote->Index + 1;
}

void NetworkedPimlet::Unstuck_Client() {
    if (RequireClient()) UnstuckService::Unstuck(*this);
}

void NetworkedPimlet::OnCreate() {
    m_userName.SetSendInterval(SLOW_SEND_INTERVAL);
    m_isAfk.SetSendInterval(SLOW_SEND_INTERVAL);
    m_afkMessage.SetSendInterval(SLOW_SEND_INTERVAL);
    m_achievementPoints.SetSendInterval(SLOW_SEND_INTERVAL);
    m_leaderboardId.SetSendInterval(SLOW_SEND_INTERVAL);

    m_achievementPoints.Changed.Connect(this, [this](int16_t, int16_t points, NetSide side) {
        // Only the client's side of a change reaches the progress; one reported for the server's
        // side is passed over.
        if (side == NetSide::Client) m_progress.OnPointsChanged(points);
    });
    m_leaderboardId.Changed.Connect(this, [this](int16_t, int16_t id, NetSide side) {
        if (side == NetSide::Client) m_progress.OnLeaderboardIdChanged(id);
    });
}

void NetworkedPimlet::OnDisable() {
    m_afk.Disable();
}

void NetworkedPimlet::OnUpdate() {
    // A dedicated server owns no avatar, and is spared looking up each one's owner in every frame.
    if (Application::IsHeadless() || !IsOwner()) return;
    m_progress.UpdatePassiveAchievementPoints(Clock::DeltaTime());
    m_afk.UpdateAsOwner();
    PimletTowerAchievement::Update(*this);
    CrowdAchievements::Update(*this);
}

void NetworkedPimlet::OnStartNetwork() {
    m_isBot = !HasOwner();
    // Bots have no owner id to use, so theirs count down from BOT_CLIENT_ID_START by object id,
    // which keeps two bots with different object ids apart.
    m_clientId = m_isBot ? BOT_CLIENT_ID_START - static_cast<int>(ObjectId()) : OwnerId();
    // The first live avatar keeps the id. An entry whose avatar is gone is overwritten.
    if (!Find(m_clientId)) ClientIdToPimlets()[m_clientId] = this;

    // The object may have had another life before the pool.
    m_remoteLayer = m_remoteLayer.value_or(Object().GetLayer());
    // The layer is remembered at the first start only. An avatar that was the player's, and so
    // moved to the player layer, gets its first layer back here when it returns as somebody
    // else's.
    Object().SetLayerRecursively(*m_remoteLayer);
    m_progress.Reset();
    HighJumpAttempts = 0;
}

void NetworkedPimlet::OnStartServer() {
    m_effects.StartServer();
    m_appearance.StartServer();
    // A host is also a client, so its layers follow ownership in StartAsOwner, and its animators
    // must keep running to be seen.
    if (Network().IsHost()) return;
    Object().SetLayerRecursively(Layer::Named(PLAYER_LAYER));
    // Only a bot's animation matters here, for the moment at which its emote speaks.
    if (auto* animator = m_skin->Object().Get<Animator>()) animator->SetEnabled(m_isBot);
}

void NetworkedPimlet::OnStartClient() {
    m_appearance.StartClient();
    if (IsOwner()) StartAsOwner();
    m_namePlate.StartClient();
}

void NetworkedPimlet::StartAsOwner() {
    GameManager& game = *GameManager::Instance();
    game.OwnedPimlet = this;
    // Controls start locked if the cursor is free, as when a menu is open while the avatar spawns.
    game.LockControls(!game.IsCursorLocked());
    Object().SetLayerRecursively(Layer::Named(PLAYER_LAYER));
    m_afk.StartAsOwner();
    m_progress.StartAsOwner();
    // The camera takes its yaw and pitch from the character, so the first view looks the way the
    // avatar faces.
    if (auto* camera = m_character->CameraController()) camera->ResetBehindCharacter();

    // Called once the avatar is registered as the owned one and its idle and progress parts have
    // started, so the game can rely on them.
    game.OnOwnedPimletInit(*this);
    SaveLock::WarnIfSavingDisabled();
    SaveUtils::WarnIfReadFailed();
}

void NetworkedPimlet::InitialiseSpawn(const std::string& userName) {
    // Only the server writes the networked values. Clearing the idle state keeps a reused avatar
    // from starting out idle with an old message.
    if (IsServer()) {
        m_userName = userName;
        m_isAfk = false;
        m_afkMessage = "";
    }
    if (auto* spawner = PimletSpawner::Instance()) spawner->OnSpawned(*this, userName);
    // The effect is skipped on a dedicated server, which has no client running.
    if (Network().IsClientStarted()) PlayerSpawnFX::PlaySpawn(Object().Position());
}

void NetworkedPimlet::OnStopNetwork() {
    if (!IsOwner() && Network().IsClientStarted()) PlayerSpawnFX::PlayDespawn(Object().Position());
    m_appearance.Stop();
    // An avatar that found its id taken was never entered in the map, so it must not erase the
    // entry of the one that was.
    if (Find(m_clientId) == this) ClientIdToPimlets().erase(m_clientId);
    if (auto* spawner = PimletSpawner::Instance()) spawner->OnDespawned(*this, m_clientId);

    // A pooled avatar is not destroyed. It must not go on passing for the player's, nor say its last line for the next.
    if (UIChatBubble* bubble = m_skin->ChatBubble()) bubble->HideAtOnce();
    if (GameManager::LocalPimlet() == this) GameManager::Instance()->OwnedPimlet = nullptr;
    // Listeners from this life would otherwise hear the unlocks of the next.
    OnAchievementUnlocked.Clear();
}

} // namespace pimlet
