/*
 * Times the release of particles and turns the swarm into a drawable mesh. Begin arms a run,
 * OnLateUpdate moves the swarm and then lets RunSchedule add to it, and PrepareToDraw rebuilds the
 * quads for the view. The swarm holds positions relative to SwarmOrigin, so whatever goes in has
 * the origin taken off and whatever comes out has it put back.
 */
#include "engine/render/particle_emitter.h"

#include "engine/base/application.h"
#include "engine/content/fields.h"
#include "engine/render/frustum.h"

namespace pimlet {
namespace {

constexpr float LARGEST_PARTICLE = 2;

} // namespace

void ReadValue(const Node& node, Between& value) {
    const auto ends = node.As<Vec2>();
    value = {ends.x, ends.y};
}

void ParticleEmitter::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("rate", rate)("burst", burst)("delay", delay)("duration", duration);
    fields("loop", loop)("playOnEnable", playOnEnable)("follows", follows)("simulationSpeed", simulationSpeed);
    fields("lifetime", style.lifetime)("speed", style.speed)("size", style.size)("spin", style.spin);
    fields("colors", style.colors)("colorOverLife", style.colorOverLife)("sizeOverLife", style.sizeOverLife);
    fields("gravity", style.gravity)("drag", style.drag)("limit", style.limit);
    fields("shape", style.shape)("radius", style.radius)("angle", style.angle)("box", style.box);
    fields("facing", style.facing)("stretch", style.stretch);
}

void ParticleEmitter::OnCreate() {
    if (!GetMaterial()) SetMaterial(Material::Named("puff"));
    m_drawable.shadows = ShadowMode::Off;
}

void ParticleEmitter::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Begin();
}

void ParticleEmitter::OnDisable() {
    Renderer::OnDisable();
    m_emitting = false;
    m_swarm.Clear();
}

void ParticleEmitter::Begin() {
    if (m_emitting || Application::IsHeadless()) return;
    m_emitting = m_burstDue = true;
    // Time starts below zero, and RunSchedule releases nothing until it has climbed to zero.
    m_time = -delay;
    m_owed = 0;
}

void ParticleEmitter::Play() {
    for (ParticleEmitter* emitter : Object().GetAllInChildren<ParticleEmitter>()) emitter->Begin();
}

void ParticleEmitter::Stop() {
    for (ParticleEmitter* emitter : Object().GetAllInChildren<ParticleEmitter>()) emitter->m_emitting = false;
}

void ParticleEmitter::StopAndClear() {
    Stop();
    for (ParticleEmitter* emitter : Object().GetAllInChildren<ParticleEmitter>()) emitter->m_swarm.Clear();
}

bool ParticleEmitter::IsAlive() const {
    return std::ranges::any_of(Object().GetAllInChildren<ParticleEmitter>(), [](const ParticleEmitter* emitter) {
        return emitter->m_emitting || emitter->ParticleCount() > 0;
    });
}

void ParticleEmitter::EmitAt(Vec3 position, int count) {
    if (count <= 0 || Application::IsHeadless()) return;
    // With `follows` and the object at x = 5, a request for x = 6 is stored as 1, and toWorld adds
    // the 5 again when drawing.
    const Mat4 placement = Compose(position - SwarmOrigin(), Object().Rotation(), Object().WorldScale());
    m_swarm.Emit(style, count, placement, Random::Shared());
}

void ParticleEmitter::RunSchedule(float deltaTime) {
    m_time += deltaTime;
    if (m_time < 0) return;
    // Fractions carry over between frames. At a rate of 10 and steps of 0.25 s, the first step
    // owes 2.5 and releases 2, and the next owes 3 and releases 3. The exchange lets the burst
    // count once in each run.
    m_owed += rate * deltaTime + (std::exchange(m_burstDue, false) ? burst : 0);
    const int count = FloorToInt(m_owed);
    m_owed -= count;
    Emit(count);
    if (m_time < duration) return;
    // Back to zero and not to -delay, so the delay comes before the first run only.
    m_time = 0;
    m_emitting = m_burstDue = loop;
}

void ParticleEmitter::OnLateUpdate() {
    const float deltaTime = Clock::DeltaTime() * simulationSpeed;
    // Stepping comes before the schedule, so particles released in this frame are not aged until
    // the next.
    if (m_swarm.Count() > 0) m_swarm.Step(style, deltaTime);
    if (m_emitting) RunSchedule(deltaTime);
}

Bounds ParticleEmitter::WorldBounds() const {
    const Bounds middles = m_swarm.ComputeBounds();
    // The swarm measures only the middles of particles, so the box is widened for the quads round
    // them.
    return Bounds{middles.min + SwarmOrigin(), middles.max + SwarmOrigin()}.Expanded(LARGEST_PARTICLE);
}

bool ParticleEmitter::PrepareToDraw(const SceneView& view) {
    if (m_swarm.Count() == 0) return false;
    if (!m_drawable.mesh) m_drawable.mesh = std::make_shared<Mesh>();
    m_drawable.bounds = WorldBounds();
    // Tested before BuildMesh, so a swarm out of view costs no quads.
    if (!Frustum(view.ViewProjection()).Touches(m_drawable.bounds)) return false;
    m_drawable.toWorld = Compose(SwarmOrigin(), Quat{}, Vec3{1});
    // The conjugate of a rotation is its inverse, which turns the view's rotation into the
    // camera's own in the world.
    m_swarm.BuildMesh(style, glm::conjugate(glm::quat_cast(view.view)), m_drawable.mesh->Edit());
    return true;
}

} // namespace pimlet
