#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "avatar/riding/platform_rider_sync.h"
#include "avatar/sound/pimlet_audio.h"
#include "chat/chat_manager.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "core/localization/opt_in_language_hint.h"
#include "engine/audio/audio.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/net/net_client.h"
#include "engine/net/network_manager.h"
#include "engine/physics/physics.h"
#include "ui/overlays/ui_announcement.h"

namespace pimlet {
namespace {

constexpr float BUMP_RAY_START = 1.75f, BUMP_RAY_LENGTH = 0.5f;
constexpr float BUMP_GROUND_PAUSE = 0.1f;
constexpr float ORDINARY_BUMP_CHANCE = 0.99f;

bool IsLocalPlayerNear(const NetworkedPimlet& other, float maxSqDistance) {
    const NetworkedPimlet* local = GameManager::LocalPimlet();
    return local && DistanceSq(local->Object().Position(), other.Object().Position()) < maxSqDistance;
}

bool IsOwn(const NetworkedPimlet& pimlet) {
    return &pimlet == GameManager::LocalPimlet();
}

// A host shares its avatars with its server, so there a despawn overtakes the author's last line, and that is no error.
NetworkedPimlet* FindAuthor(int clientId, bool isHost) {
    NetworkedPimlet* author = NetworkedPimlet::Find(clientId);
    if (!author && !isHost) Log::Error("Cannot find Pimlet with network connection {}", clientId);
    return author;
}

float RandomBumpSpeed() {
    Random& random = Random::Shared();
    return random.Chance(ORDINARY_BUMP_CHANCE) ? random.Range(5.0f, 7.5f) : static_cast<float>(random.Range(16, 22));
}

} // namespace

void ChatManager::OnStartClient() {
    OptInLanguageHint::OnClientStarted();
    PimletSpawner* spawner = PimletSpawner::Instance();
    if (!spawner) return;
    spawner->OnSpawned.Connect(this, [this](NetworkedPimlet& pimlet, const std::string& userName) {
        AnnounceJoinLeave(pimlet, "chat.joined", userName);
    });
    spawner->OnDespawned.Connect(this, [this](NetworkedPimlet& pimlet, int) {
        if (Network().Client().IsStarted()) AnnounceJoinLeave(pimlet, "chat.left", pimlet.UserName());
    });
}

void ChatManager::OnStopClient() {
    OptInLanguageHint::OnClientStopped();
    if (PimletSpawner* spawner = PimletSpawner::Instance()) {
        spawner->OnSpawned.Disconnect(this);
        spawner->OnDespawned.Disconnect(this);
    }
    NetworkedPimlet::SetNamesHidden(false);
    m_isLocalPlayerAdmin = false;
}

void ChatManager::ShowMessage(const std::string& message, int authorClientId) {
    NetworkedPimlet* author = FindAuthor(authorClientId, IsServer());
    if (!author) return;
    const float duration = GetMessageDisplayDuration(message);
    author->SetChatBubbleText(message, duration);

    UIChatLog* log = UIChatLog::Instance();
    if (!log || !IsLocalPlayerNear(*author, m_maxSqDistanceChatLog)) return;
    log->AddMessage(author->UserName(), message, duration, IsOwn(*author));
    if (!IsOwn(*author)) Audio::PlayOneShot("event:/UI/ChatLine");
}

void ChatManager::ShowEmote(int emoteIndex, int authorClientId) {
    const EmoteData* emote = GameManager::Instance()->EmoteDataList().Find(emoteIndex);
    if (!emote) {
        return m_invalidEmotes.Write(authorClientId, "Invalid emote index {} from client {}", emoteIndex,
                                     authorClientId);
    }
    NetworkedPimlet* author = FindAuthor(authorClientId, IsServer());
    if (!author) return;

    OnEmoteLine()(*emote, *author);
    if (!IsBlank(emote->DisplayedLine)) {
        const std::string line = emote->GetDisplayedLine();
        author->SetChatBubbleText(line, GetMessageDisplayDuration(line));
    }
    Audio::PlayOneShotAttached(emote->VoiceLine, &author->Audio().MouthEmitter());
    if (emote->BumpOthers) TryBump(*author);
}

void ChatManager::ShowRoll(int clientId, int result, int max) {
    NetworkedPimlet* roller = NetworkedPimlet::Find(clientId);
    if (!roller) return;
    const std::string bubble = L10n::Format(L10n::UI, "chat.roll_bubble", result, max);
    roller->SetChatBubbleText(bubble, GetMessageDisplayDuration(bubble));
    if (!IsLocalPlayerNear(*roller, m_maxSqDistanceChatLog)) return;
    DisplaySystemMessage(L10n::Format(L10n::UI, "chat.roll", roller->UserName(), result, max));
}

void ChatManager::ShowAction(int clientId, const std::string& action) {
    NetworkedPimlet* actor = NetworkedPimlet::Find(clientId);
    if (!actor) return;
    const float duration = GetMessageDisplayDuration(action);
    actor->SetChatBubbleText("<i>*" + action + "*</i>", duration);

    UIChatLog* log = UIChatLog::Instance();
    if (!log || !IsLocalPlayerNear(*actor, m_maxSqDistanceChatLog)) return;
    log->AddActionMessage(actor->UserName(), action, duration, IsOwn(*actor));
}

void ChatManager::DisplaySystemMessage(std::string_view message) {
    if (message.starts_with(ANNOUNCEMENT_TAG)) return UIAnnouncement::Show(message.substr(ANNOUNCEMENT_TAG.size()));
    UIChatLog::Post(L10n::Format(L10n::UI, "chat.system", message));
}

void ChatManager::ShowLocalized(const std::string& key) {
    const std::string text = L10n::Get(L10n::UI, key);
    if (key == RESTART_NOW_KEY) return UIAnnouncement::Show(text);
    DisplaySystemMessage(text);
}

// An older server may send one longer than the limit, which would cover the screen.
void ChatManager::ShowConnectionMessage(const std::string& message) {
    UIChatLog::Post(ShortenUtf16(message, ChatText::MAX_ANNOUNCEMENT_LENGTH));
}

void ChatManager::AnnounceJoinLeave(const NetworkedPimlet& pimlet, std::string_view key,
                                    const std::string& userName) const {
    if (pimlet.IsBot() || !GameManager::LocalPimlet() || IsOwn(pimlet) || !ShouldAnnounceJoinLeave(pimlet)) return;
    UIChatLog::Post(L10n::Format(L10n::UI, key, userName), false, true);
}

bool ChatManager::ShouldAnnounceJoinLeave(const NetworkedPimlet& pimlet) const {
    return IsPlayerCountLowForJoinLeaveMessages() || IsLocalPlayerNear(pimlet, m_maxSqDistanceJoinLeave);
}

// Launches the local player, if that stands on the author's head.
void ChatManager::TryBump(const NetworkedPimlet& author) const {
    if (IsOwn(author) || !IsLocalPlayerNear(author, m_maxSqDistanceBump)) return;
    NetworkedThirdPersonCharacter& character = GameManager::LocalPimlet()->Character();
    const SceneObject& local = character.Object();

    const Vec3 up = author.Object().Up();
    const auto hit = Physics::Raycast(author.Object().Position() + up * BUMP_RAY_START, up, BUMP_RAY_LENGTH,
                                      {LayerMask::Named({"Player"})});
    if (!hit || !hit->collider->Object().IsInside(local)) return;

    if (auto* rider = local.Get<PlatformRiderSync>()) rider->DetachFromPlatform();
    character.Mover().PauseGroundConstraint(BUMP_GROUND_PAUSE);
    character.Launch(Object().Up() * RandomBumpSpeed(), true, false);
}

} // namespace pimlet
