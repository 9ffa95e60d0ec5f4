// Sends out particles, at a steady rate, in a burst, or on request. Playing and stopping reach the emitters on the
// objects below too, so an effect made of several is driven through its first.
#pragma once

#include "engine/render/particle_swarm.h"
#include "engine/render/renderer.h"

namespace pimlet {

class Node;

// As a field: one number, or [least, most].
void ReadValue(const Node& node, Between& value);

class ParticleEmitter : public Renderer {
public:
    void Describe(Fields& fields) override;

    // Starts from the beginning, unless it is emitting already.
    void Play();
    // Particles that are already out fly on.
    void Stop();
    void StopAndClear();
    // Whether it, or one below it, is emitting or has particles left.
    bool IsAlive() const;

    // At once, from this emitter alone, with its shape round its object or round the given point.
    void Emit(int count) { EmitAt(Object().Position(), count); }
    void EmitAt(Vec3 position, int count);

    bool IsEmitting() const { return m_emitting; }
    int ParticleCount() const { return m_swarm.Count(); }
    Bounds WorldBounds() const override;

    ParticleStyle style;
    float rate = 0;     // particles a second
    int burst = 0;      // particles at the start of each run
    float delay = 0;    // from Play to the first run
    float duration = 1; // of a run
    bool loop = false;
    bool playOnEnable = true;
    bool follows = false; // particles move with the object, instead of being left behind
    float simulationSpeed = 1;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    bool PrepareToDraw(const SceneView& view) override;

    void Begin();
    void RunSchedule(float deltaTime);
    Vec3 SwarmOrigin() const { return follows ? Object().Position() : Vec3{}; }

    ParticleSwarm m_swarm;
    bool m_emitting = false;
    bool m_burstDue = false;
    float m_time = 0;
    float m_owed = 0;
};

} // namespace pimlet
