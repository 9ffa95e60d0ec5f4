// The swords that players call down during the bonus song. Each is traced in the air, drops into the ground with a
// flash, stays a while and sinks away. They are placed by chance, so no two clients see the same.
#pragma once

#include <array>

#include "engine/content/object_template.h"
#include "engine/render/particle_emitter.h"

namespace pimlet {

class SummonedSwords {
public:
    struct SwordType {
        ObjectTemplate Prefab;
        float Weight = 25;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields);
    // The swords and their flashes are made under the root.
    void Init(SceneObject& root);

    // Keeps clear of the taken spots, and of its own swords.
    void Summon(Vec3 point, std::vector<Vec3> taken);
    void Update();
    void SinkAll();
    void Clear();

private:
    enum class SummonState { FREE, ALIVE, SINKING };
    enum Flash : size_t { FLASH_FLARE, FLASH_SPARKS, FLASH_RING };

    struct Summoned {
        size_t Type = 0;
        Ref<SceneObject> Object;
        std::vector<MaterialPtr> Materials;
        SummonState State = SummonState::FREE;
        double StartTime = 0;
        double SinkTime = 0;
        float SinkDuration = 0;
        Vec3 Ground;
        float Height = 0;
        bool Landed = false;
        bool Settled = false;
    };

    float LandTime() const { return m_traceDuration + m_dropDuration; }
    std::optional<Vec3> FindSpot(Vec3 around, std::span<const Vec3> taken) const;
    std::optional<size_t> PickType() const;
    void MakeRoom();
    Summoned* TakeFromPool(size_t type);
    void Plant(Summoned& sword, Vec3 ground, double startTime) const;
    void StartSinking(Summoned& sword, float duration) const;
    static void Release(Summoned& sword);

    void UpdateSword(Summoned& sword, float age, bool reduce);
    void UpdateLook(Summoned& sword, float age, float hover, bool reduce) const;
    void Emit(Flash flash, Vec3 position, int count) const;

    std::vector<SwordType> m_types;
    ObjectTemplate m_flashPrefab;
    std::array<int, 2> m_swordsPerSummon{3, 5};
    Between m_summonRadius{1.1f, 3.2f};
    float m_minSpacing = 0.75f;
    float m_maxTilt = 10;
    LayerMask m_groundMask = LayerMask::Of(Layer{});
    float m_summonInterval = 0.09f;
    Between m_lifetime{9, 14};
    float m_sinkDuration = 1.4f;
    float m_traceDuration = 0.16f;
    float m_summonDrop = 0.45f;
    float m_dropDuration = 0.08f;
    float m_fadeDuration = 0.9f;
    Color m_flashColor{3, 3, 3.2f, 1};
    int m_maxSummoned = 45;
    float m_maxSummonsPerSecond = 10;

    Ref<SceneObject> m_summonRoot;
    std::vector<Ref<ParticleEmitter>> m_flashSystems;
    std::vector<Summoned> m_summoned;
    float m_summonBudget = 0;
    double m_lastSummonUpdate = 0;
};

} // namespace pimlet
