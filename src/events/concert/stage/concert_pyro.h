// The stage's flames, confetti, sparks and fireworks. The batteries are loaded at the start, so that a drop has nothing
// to build. Fireworks are made as they are needed, and kept for the next time.
#pragma once

#include <limits>

#include "engine/audio/sound_event.h"
#include "engine/content/object_template.h"
#include "engine/render/particle_emitter.h"

namespace pimlet {

class ConcertPyro : public Component {
public:
    // Seconds from the end of one burst to the earliest next.
    static constexpr float FLAME_COOLDOWN = 1.5f, CONFETTI_COOLDOWN = 12;
    static constexpr size_t MAX_FIREWORKS = 8;

    void Describe(Fields& fields) override;

    void Flames(float duration);
    void Confetti(float duration);
    void Fireworks(int count, float interval);
    void SetSparks(bool on);
    // What is already in the air flies on.
    void StopAll();

private:
    static constexpr double UNTIL_STOPPED = std::numeric_limits<double>::infinity();

    using Points = std::vector<Ref<SceneObject>>;

    struct Effect {
        ObjectTemplate Template;
        Ref<ParticleEmitter> System;
        Quat OwnRotation; // the template's, which it keeps on top of its point's
        double StopTime = 0;
        bool IsEmitting = false;

        void Play(double duration);
        void Stop();
    };

    struct Factors {
        float lifetime = 1;
        float size = 1;
        float scale = 1;
    };

    // One effect at each of a row of points, all fired together.
    struct Battery {
        ObjectTemplate prefab;
        Points points;
        Factors factors;
        std::vector<Effect> effects;
        double nextTime = 0;

        void Load();
        void Play(double duration);
        // False while it is cooling down.
        bool Burst(float duration, float cooldown);
        void StopThoseDue(double now);
        void Stop() { StopThoseDue(UNTIL_STOPPED); }
    };

    static std::optional<Effect> MakeEffect(const ObjectTemplate& prefab, SceneObject& point, Factors factors);

    void OnStart() override;
    void OnUpdate() override;
    void LaunchFirework();
    Effect* TakeFirework(const ObjectTemplate& prefab, SceneObject& point);

    Battery m_flames{.factors = {.lifetime = 0.4f}};
    Battery m_confetti{.factors = {.lifetime = 1.6f}};
    Battery m_sparks{.factors = {.size = 2.5f}};
    bool m_sparksOn = false;
    SoundEvent m_flameSound;
    SoundEvent m_fireworkSound;

    std::vector<ObjectTemplate> m_fireworkPrefabs;
    float m_fireworkScale = 3;
    Points m_fireworkPoints;
    std::vector<Effect> m_fireworks;
    std::vector<double> m_pendingFireworks;
    size_t m_fireworkCount = 0;
};

} // namespace pimlet
