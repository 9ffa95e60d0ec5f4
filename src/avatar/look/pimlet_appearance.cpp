/*
 * Links the avatar's synced skin, hat and disguise ids to what is seen. Hat and disguise requests
 * pass through a server call that may set the id, and the id's change then runs the client
 * handlers. StartClient applies the ids as they stand, without bursts, so that an avatar which was
 * already dressed does not seem to change. Stop strips hat and disguise again.
 */
#include "avatar/look/pimlet_appearance.h"

#include "avatar/effects/player_spawn_fx.h"
#include "avatar/look/blob_shadow.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/look/skin_manager.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "avatar/riding/platform_rider_sync.h"
#include "chat/ui_chat_log.h"
#include "core/catalogues/hat_database.h"
#include "core/catalogues/prop_disguise_database.h"
#include "core/localization/l10n.h"

namespace pimlet {
namespace {

// Gives null alike for no id, no catalogue and an unknown id, so callers can treat all three as
// wearing nothing.
template <class Database>
auto* Lookup(int32_t id) {
    const Database* catalogue = Database::Instance();
    return id != Database::NONE && catalogue ? catalogue->TryGet(id) : nullptr;
}

// Longer than any answer takes, so that a hat refused long ago is not named when it comes by another way.
constexpr double HAT_ANNOUNCEMENT_LIFETIME = 5;

bool AreDisguisesEnabled() {
    // Without a spawner to ask, disguises count as enabled.
    const PimletSpawner* spawner = PimletSpawner::Instance();
    return !spawner || spawner->PropDisguisesEnabled();
}

} // namespace

PimletAppearance::PimletAppearance(NetworkedPimlet& pimlet)
    : m_pimlet(pimlet),
      RpcServer_SetPropDisguise(&pimlet, 14, From::Owner, this, &PimletAppearance::OnPropDisguiseRequested),
      RpcServer_SetHat(&pimlet, 15, From::Owner, this, &PimletAppearance::OnHatRequested) {
    // Handlers run for the client side of a change only, which is why SetPropDisguise_Server must
    // see to a dedicated server itself.
    const auto onClients = [this](Synced<int32_t>& id, void (PimletAppearance::*handler)(int32_t)) {
        id.Changed.Connect(&m_pimlet, [this, handler](int32_t, int32_t next, NetSide side) {
            if (side == NetSide::Client) (this->*handler)(next);
        });
    };
    onClients(pimlet.m_skinId, &PimletAppearance::ApplySkin);
    onClients(pimlet.m_hatId, &PimletAppearance::OnHatChanged);
    onClients(pimlet.m_propDisguiseId, &PimletAppearance::OnPropDisguiseChanged);
}

void PimletAppearance::StartServer() {
    // The limits start afresh, so requests from an earlier use of this avatar do not delay the
    // first new one.
    m_hatLimit.Reset();
    m_propDisguiseLimit.Reset();
}

void PimletAppearance::StartClient() {
    ApplySkin(m_pimlet.SkinId());
    ApplyPropDisguise(m_pimlet.PropDisguiseId(), Effect::None);
    ApplyHat(m_pimlet.HatId(), Effect::None);
}

void PimletAppearance::Stop() {
    m_hatsToAnnounce.clear();
    // Taken off locally: the synced ids are left as they are, and no burst plays.
    ApplyPropDisguise(PropDisguiseDatabase::NONE, Effect::None);
    m_isPropDisguiseBlocked = false;
    ApplyHat(HatDatabase::NONE, Effect::None);
}

void PimletAppearance::RequestHat(int32_t hatId, bool announce) {
    // A request for the hat already worn is dropped here, before it can leave an announcement
    // waiting.
    if (!m_pimlet.IsOwner() || hatId == m_pimlet.HatId()) return;
    RpcServer_SetHat(hatId);
    if (announce) m_hatsToAnnounce.push_back({hatId, Clock::UnscaledTime()});
}

void PimletAppearance::RequestPropDisguise(int32_t propId) {
    if (m_pimlet.IsOwner()) RpcServer_SetPropDisguise(propId);
}

void PimletAppearance::SetPropDisguiseBlocked(bool blocked) {
    m_isPropDisguiseBlocked = blocked;
    // This removes a disguise already on. One whose answer is still on its way is caught in
    // OnPropDisguiseChanged.
    if (blocked && m_pimlet.PropDisguiseId() != PropDisguiseDatabase::NONE)
        RequestPropDisguise(PropDisguiseDatabase::NONE);
}

void PimletAppearance::SetPropDisguise_Server(int32_t propId) {
    if (!m_pimlet.RequireServer() || propId == m_pimlet.PropDisguiseId()) return;
    m_pimlet.m_propDisguiseId = propId;
    // A dedicated server has no client to apply it, but needs the prop's capsule too.
    if (!m_pimlet.IsClient()) ApplyPropDisguise(propId, Effect::None);
}

void PimletAppearance::OnHatRequested(int32_t hatId) {
    // Unknown ids are turned away before the limit is tried. Taking a hat off skips the lookup but
    // is still limited.
    if (hatId != HatDatabase::NONE && !Lookup<HatDatabase>(hatId)) return;
    if (m_hatLimit.TryPass()) m_pimlet.m_hatId = hatId;
}

void PimletAppearance::OnPropDisguiseRequested(int32_t propId) {
    const bool isClearing = propId == PropDisguiseDatabase::NONE;
    // Taking a disguise off bypasses the lookup, the setting and the limit, so a blocked avatar
    // can get out of its prop at once. The limit is tried last, after the other checks have
    // passed.
    if (isClearing ||
        (Lookup<PropDisguiseDatabase>(propId) && AreDisguisesEnabled() && m_propDisguiseLimit.TryPass())) {
        SetPropDisguise_Server(propId);
    }
}

void PimletAppearance::OnHatChanged(int32_t hatId) {
    ApplyHat(hatId, Effect::Play);
    const HatData* hat = Lookup<HatDatabase>(hatId);
    // Each client shows the hat, but the chat line and the achievement belong to the wearer alone.
    if (!m_pimlet.IsOwner() || !hat) return;
    AnnounceHat(*hat);
    if (hat->Achievement != AchievementId::NONE) m_pimlet.UnlockAchievement(hat->Achievement);
}

void PimletAppearance::AnnounceHat(const HatData& hat) {
    const double now = Clock::UnscaledTime();
    std::erase_if(m_hatsToAnnounce,
                  [&](const HatAnnouncement& asked) { return now - asked.askedAt > HAT_ANNOUNCEMENT_LIFETIME; });
    const auto answered = std::ranges::find(m_hatsToAnnounce, hat.Id, &HatAnnouncement::hatId);
    // A hat that was not asked for with an announcement, or was asked for too long ago, goes on
    // without a chat line.
    if (answered == m_hatsToAnnounce.end()) return;
    // With hats 3, 5 and 7 waiting, an answer of 5 removes 3 and 5 and leaves 7.
    m_hatsToAnnounce.erase(m_hatsToAnnounce.begin(), answered + 1);
    const std::string name = L10n::Get(L10n::UI, "hat." + hat.Key, hat.DisplayName);
    UIChatLog::Post(L10n::Format(L10n::UI, "hat.put_on", name));
}

void PimletAppearance::OnPropDisguiseChanged(int32_t propId) {
    ApplyPropDisguise(propId, Effect::Play);
    // The server may have granted this before it heard of the block, so the owner asks to have it
    // taken off again.
    if (m_isPropDisguiseBlocked && propId != PropDisguiseDatabase::NONE)
        RequestPropDisguise(PropDisguiseDatabase::NONE);
}

void PimletAppearance::ApplySkin(int32_t skinId) {
    const PimletSkinDatabase* skins = SkinManager::Database();
    // Without a catalogue the skin gets null and falls back to its base mesh and material.
    m_pimlet.Skin().ApplyLook(skins ? skins->GetSkinOrDefault(skinId) : nullptr);
}

void PimletAppearance::ApplyHat(int32_t hatId, Effect effect) {
    const HatData* hat = Lookup<HatDatabase>(hatId);
    // An empty template takes the current hat off.
    m_pimlet.Skin().SetHat(hat ? hat->Template : ObjectTemplate());
    if (hat && effect == Effect::Play) PlayerSpawnFX::PlayAchievement(m_pimlet.Object());
}

void PimletAppearance::ApplyPropDisguise(int32_t propId, Effect effect) {
    const PropDisguiseData* prop = Lookup<PropDisguiseDatabase>(propId);
    // Must be read before SetDisguise changes it. It lets the burst play when a prop comes off as
    // well as when one goes on, but not when there was none before or after.
    const bool wasDisguised = m_pimlet.Skin().IsDisguised();
    FitBodyTo(prop);
    m_pimlet.Skin().SetDisguise(prop ? prop->Template : ObjectTemplate());
    if (BlobShadow* shadow = m_pimlet.Shadow()) shadow->SetSuppressed(prop != nullptr);
    m_pimlet.ApplyNameVisibility();
    if (effect == Effect::Play && (prop || wasDisguised)) PlayerSpawnFX::PlaySpawn(m_pimlet.Object().Position());
}

void PimletAppearance::FitBodyTo(const PropDisguiseData* prop) {
    // The capsule is fitted wherever the avatar has a rider, the server included; crouching and
    // the camera below concern only the owner.
    if (auto* rider = m_pimlet.Object().Get<PlatformRiderSync>()) {
        prop ? rider->SetCapsuleOverride(prop->Radius, prop->Height) : rider->ClearCapsuleOverride();
    }
    if (!m_pimlet.IsOwner()) return;
    m_pimlet.Character().Tuning.canCrouch = !prop;
    if (auto* camera = m_pimlet.Character().CameraController()) {
        camera->PivotHeightOverride = prop ? std::optional(prop->EyeHeight) : std::nullopt;
    }
}

} // namespace pimlet
