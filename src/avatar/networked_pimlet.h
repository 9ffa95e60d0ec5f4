// The networked side of every avatar, a player's or a bot's: its public values, the calls that are made about it, and
// the registry by which the rest of the game finds players.
#pragma once

#include <map>

#include "avatar/look/pimlet_appearance.h"
#include "avatar/pimlet_effects.h"
#include "avatar/presence/pimlet_afk.h"
#include "avatar/presence/pimlet_name_plate.h"
#include "avatar/progress/pimlet_progress.h"
#include "core/catalogues/pimlet_skin_database.h"
#include "core/connection/game_version.h"
#include "engine/net/net_component.h"

namespace pimlet {

class BlobShadow;
class NetworkedThirdPersonCharacter;
class PimletAudio;
class PimletSkin;
class PlayerController;

class NetworkedPimlet : public NetComponent {
public:
    static constexpr int BOT_CLIENT_ID_START = -1000;
    static constexpr float CHAT_BUBBLE_MAX_DURATION = 15;
    static constexpr std::string_view PLAY_TIME_KEY = SavedProgress::PLAY_TIME_KEY;

    // The oldest client that understands RpcClient_SetSavedProgress.
    static constexpr GameVersion SET_SAVED_PROGRESS_MIN_VERSION{4, 0, 2};

    // Players by their client id, bots by minus their object id minus 1000.
    static std::map<int, Ref<NetworkedPimlet>>& ClientIdToPimlets();

    // Null when nobody has that id.
    static NetworkedPimlet* Find(int clientId);
    static std::vector<NetworkedPimlet*> All();
    static int HumanPlayerCount();
    static bool IsClientAfk(int clientId);
    static bool NamesHidden() { return PimletNamePlate::NamesHidden(); }
    static void SetNamesHidden(bool hidden) { PimletNamePlate::SetNamesHidden(hidden); }

    // The rank that this computer's saved progress gives, before any avatar exists.
    static Rank LoadSavedRank();

    void Describe(Fields& fields) override;

    int ClientId() const { return m_clientId; }
    bool IsBot() const { return m_isBot; }

    const std::string& UserName() const { return m_userName; }
    std::string DisplayName() const { return m_namePlate.DisplayName(); } // rich text, which says when they are away
    int32_t SkinId() const { return m_skinId; }
    bool IsAfk() const { return m_isAfk; }
    const std::string& AfkMessage() const { return m_afkMessage; }
    int16_t AchievementPoints() const { return m_achievementPoints; }
    int16_t LeaderboardId() const { return m_leaderboardId; }
    int32_t PropDisguiseId() const { return m_propDisguiseId; }
    int32_t HatId() const { return m_hatId; }

    // Follows the points on clients. A server asks ProgressManager.
    Rank CurrentRank() const { return m_progress.CurrentRank(); }

    // The avatar's other components.
    NetworkedThirdPersonCharacter& Character() const;
    PlayerController& Controller() const;
    PimletSkin& Skin() const;
    PimletAudio& Audio() const;
    BlobShadow* Shadow() const;

    // On the server.
    void SetUserName_Server(std::string_view name);
    void SetSkin_Server(const PimletSkinData& skin) { m_skinId = skin.Id; }
    void SetPropDisguise_Server(int32_t propId) { m_appearance.SetPropDisguise_Server(propId); }
    void SetLeaderboardId(int16_t id);
    void SendLeaderboardToken_Server(const std::string& token);

    // On a client.
    void SetChatBubbleText(std::string text, float duration);
    void PlayEmote(int listIndex);
    void Unstuck_Client();
    void ApplyNameVisibility() { m_namePlate.ApplyNameVisibility(); }
    void PlayTeleportDepartureFx() { m_effects.PlayTeleportDeparture(); }
    void PlayTeleportArrivalFx(Vec3 position) { m_effects.PlayTeleportArrival(position); }

    // On the owner.
    void UnlockAchievement(AchievementId id) { m_progress.UnlockAchievement(id); }
    bool IsAchievementUnlocked(AchievementId id) const { return m_progress.Saved().IsUnlocked(id); }
    const std::vector<bool>& UnlockedAchievements() const { return m_progress.Saved().unlocked; }
    void AddMiniGamePoints(int16_t points) { m_progress.AddMiniGamePoints(points); }
    void SetDoubleJumpSuspended(bool suspended) { m_progress.SetDoubleJumpSuspended(suspended); }
    float PlayTimeSeconds() const { return m_progress.PlayTimeSeconds(); }
    void RequestHat(int32_t hatId, bool announce = false) { m_appearance.RequestHat(hatId, announce); }
    void RequestPropDisguise(int32_t propId) { m_appearance.RequestPropDisguise(propId); }
    bool IsPropDisguiseBlocked() const { return m_appearance.IsPropDisguiseBlocked(); }
    void SetPropDisguiseBlocked(bool blocked) { m_appearance.SetPropDisguiseBlocked(blocked); }
    void NotifyActivity() { m_afk.NotifyActivity(); }
    std::string GoAfk(std::string_view message) { return m_afk.GoAfk(message); }
    Signal<AchievementId> OnAchievementUnlocked;

    // On a client, whenever CurrentRank changes.
    Signal<Rank> RankChanged;

    int HighJumpAttempts = 0;

private:
    friend class PimletAfk;
    friend class PimletAppearance;
    friend class PimletNamePlate;
    friend class PimletProgress;

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnStartNetwork() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopNetwork() override;
    void StartAsOwner();
    void InitialiseSpawn(const std::string& userName);

    Synced<std::string> m_userName{this, 0};
    Synced<int32_t> m_skinId{this, 1};
    Synced<bool> m_isAfk{this, 2};
    Synced<std::string> m_afkMessage{this, 3};
    Synced<int16_t> m_achievementPoints{this, 4};
    Synced<int16_t> m_leaderboardId{this, 5, -1};
    Synced<int32_t> m_propDisguiseId{this, 6, -1};
    Synced<int32_t> m_hatId{this, 7, -1};

    Ref<NetworkedThirdPersonCharacter> m_character;
    Ref<PlayerController> m_controller;
    Ref<PimletSkin> m_skin;
    Ref<PimletAudio> m_audio;
    Ref<BlobShadow> m_blobShadow;
    std::optional<Layer> m_remoteLayer;
    int m_clientId = BOT_CLIENT_ID_START;
    bool m_isBot = false;

    // Each declares the calls of its own concern.
    PimletEffects m_effects{*this};              // 4 to 9
    PimletProgress m_progress{*this, m_effects}; // 1, 11 and 12
    PimletAppearance m_appearance{*this};        // 14 and 15
    PimletAfk m_afk{*this};                      // 10
    PimletNamePlate m_namePlate{*this};

public:
    // What the server may ask of the avatar's clients. Send a target call with ToOwner.
    ObserversCall<std::string> RpcClient_ServerLocally_Init{this, 0, To::ServerToo, &NetworkedPimlet::InitialiseSpawn};
    TargetCall<AchievementId> RpcClient_UnlockAchievement{this, 2, &NetworkedPimlet::UnlockAchievement};
    TargetCall<std::vector<AchievementId>, bool> RpcClient_SetAchievementsUnlocked{
        this, 3, &m_progress, &PimletProgress::SetAchievementsUnlocked};

    // Play seconds and mini-game points; a negative one is left as it is.
    TargetCall<int32_t, int32_t> RpcClient_SetSavedProgress{this, 13, &m_progress, &PimletProgress::SetSavedProgress};
};

} // namespace pimlet
