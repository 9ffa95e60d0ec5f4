/*
 * Plays short effects at a position, and lets some of them follow a scene object. The static
 * methods reach the single instance and do nothing without one, so Create has to run first. Emit
 * takes an idle emitter from the pool of its kind or instantiates one, places and plays it, and
 * lists it as a follower if it has a target. OnLateUpdate then moves the followers and drops those
 * that have ended.
 */
#include "avatar/effects/player_spawn_fx.h"

#include "avatar/effects/particle_tint.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"

namespace pimlet {
namespace {

// Looked up by the number of the Kind, so the order here must match that enum.
constexpr std::string_view TEMPLATE_NAMES[PlayerSpawnFX::KIND_COUNT] = {
    "PlayerSpawnFX/PlayerSpawnFX_Spawn",
    "PlayerSpawnFX/PlayerSpawnFX_Despawn",
    "PlayerSpawnFX/PlayerSpawnFX_Achievement",
    "PlayerSpawnFX/PlayerSpawnFX_RankUp",
};

// Scales the strongest channel to 1: for (0.2, 0.4, 0.1) the factor is 2.5. An almost black colour
// becomes white, which also avoids a division by zero.
Color AtFullBrightness(Color color) {
    const float brightest = std::max({color.r, color.g, color.b});
    return brightest < 0.01f ? Color::White() : color.Brightened(1 / brightest).WithAlpha(1);
}

} // namespace

void PlayerSpawnFX::Create() {
    if (s_instance) return;
    SceneObject& object = SceneObject::Create("PlayerSpawnFX");
    object.KeepAcrossScenes();
    object.Add<PlayerSpawnFX>();
}

void PlayerSpawnFX::OnCreate() {
    // A second instance removes itself and leaves the first in charge.
    if (s_instance) return Object().Destroy();
    s_instance = this;
    std::ranges::transform(TEMPLATE_NAMES, m_effectTemplates.begin(), &ObjectTemplate::Find);
}

void PlayerSpawnFX::PlaySpawn(Vec3 position) {
    if (s_instance) s_instance->Emit(Kind::Spawn, position);
}

void PlayerSpawnFX::PlayDespawn(Vec3 position) {
    if (s_instance) s_instance->Emit(Kind::Despawn, position);
}

void PlayerSpawnFX::PlayAchievement(SceneObject& target) {
    if (!s_instance) return;
    // A rank-up still playing on the same target suppresses the achievement effect, whereas
    // PlayRankUp clears an achievement effect that is already there.
    const bool isRankingUp = std::ranges::any_of(s_instance->m_followers, [&](const Follower& follower) {
        return follower.Follows(target, Kind::RankUp) && follower.effect->IsAlive();
    });
    if (!isRankingUp) s_instance->Emit(Kind::Achievement, target.Position(), &target);
}

void PlayerSpawnFX::PlayRankUp(SceneObject& target, Color rankColor) {
    if (!s_instance) return;
    std::erase_if(s_instance->m_followers, [&](const Follower& follower) {
        const bool givesWay = follower.Follows(target, Kind::Achievement);
        if (givesWay) follower.effect->StopAndClear();
        return givesWay;
    });
    s_instance->Emit(Kind::RankUp, target.Position(), &target, AtFullBrightness(rankColor));
}

void PlayerSpawnFX::Emit(Kind kind, Vec3 position, SceneObject* target, std::optional<Color> tint) {
    const Camera* camera = Camera::Main();
    // Both sides are squared, which saves a square root. Too far from the camera, or without one,
    // no emitter is taken from the pool.
    if (!camera || DistanceSq(camera->Object().Position(), position) > MAX_DISTANCE * MAX_DISTANCE) return;
    ParticleEmitter* effect = TakeEffect(kind);
    if (!effect) return;

    if (auto* tinter = effect->Object().Get<ParticleTint>(); tinter && tint) tinter->Apply(*tint);
    effect->Object().SetPosition(position);
    effect->Play();
    if (!target) return;
    // A reused emitter may still be listed for its previous target, and two entries would both set
    // its position.
    std::erase_if(m_followers, [&](const Follower& follower) { return follower.effect.Get() == effect; });
    m_followers.push_back({effect, target, kind});
}

ParticleEmitter* PlayerSpawnFX::TakeEffect(Kind kind) {
    auto& pool = m_pools[static_cast<size_t>(kind)];
    for (const Ref<ParticleEmitter>& effect : pool) {
        // An emitter counts as free once it is no longer alive, so nothing has to hand it back.
        if (effect && !effect->IsAlive()) return effect.Get();
    }
    const ObjectTemplate& source = m_effectTemplates[static_cast<size_t>(kind)];
    if (!source || pool.size() >= MAX_PER_KIND) return nullptr;
    auto* effect = source.Instantiate(&Object()).Get<ParticleEmitter>();
    // Cleared so that nothing shows before Emit has tinted and placed it.
    if (effect) effect->StopAndClear();
    pool.emplace_back(effect);
    return effect;
}

void PlayerSpawnFX::OnLateUpdate() {
    // The loop below uses both references unchecked, so entries with a missing effect or target
    // must go first. An effect whose target became inactive stays where it was last placed.
    std::erase_if(m_followers, [](const Follower& follower) {
        return !follower.effect || !follower.effect->IsAlive() || !follower.target || !follower.target->IsActive();
    });
    for (const Follower& follower : m_followers) follower.effect->Object().SetPosition(follower.target->Position());
}

bool PlayerSpawnFX::Follower::Follows(const SceneObject& object, Kind ofKind) const {
    return effect && kind == ofKind && target.Get() == &object;
}

} // namespace pimlet
