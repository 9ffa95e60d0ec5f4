// The short bursts round avatars: arriving, leaving, an achievement and a new rank. They are pooled, and skipped when
// the camera is far away or there is none.
#pragma once

#include <array>
#include <optional>

#include "engine/base/color.h"
#include "engine/content/object_template.h"
#include "engine/scene/component.h"

namespace pimlet {

class ParticleEmitter;

class PlayerSpawnFX : public Component {
public:
    enum class Kind { Spawn, Despawn, Achievement, RankUp };

    static constexpr size_t KIND_COUNT = 4;
    static constexpr size_t MAX_PER_KIND = 8;
    static constexpr float MAX_DISTANCE = 70;

    // The start-up step.
    static void Create();

    static void PlaySpawn(Vec3 position);
    static void PlayDespawn(Vec3 position);
    // These two follow their target, and a rank-up wins over an achievement.
    static void PlayAchievement(SceneObject& target);
    static void PlayRankUp(SceneObject& target, Color rankColor);

private:
    struct Follower {
        Ref<ParticleEmitter> effect;
        Ref<SceneObject> target;
        Kind kind;

        bool Follows(const SceneObject& object, Kind ofKind) const;
    };

    void OnCreate() override;
    void OnLateUpdate() override;

    void Emit(Kind kind, Vec3 position, SceneObject* target = nullptr, std::optional<Color> tint = std::nullopt);
    ParticleEmitter* TakeEffect(Kind kind);

    static inline Ref<PlayerSpawnFX> s_instance;

    std::array<ObjectTemplate, KIND_COUNT> m_effectTemplates;
    std::array<std::vector<Ref<ParticleEmitter>>, KIND_COUNT> m_pools;
    std::vector<Follower> m_followers;
};

} // namespace pimlet
