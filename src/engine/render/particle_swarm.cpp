/*
 * Holds the life of particles from launch to quad. Emit draws a start and a direction from the
 * style's shape and places them with the emitter's matrix, Step ages and moves them and drops the
 * expired, and BuildMesh writes the survivors as quads turned to suit the style. Colours and sizes
 * over life are looked up when the quads are built, so a particle keeps just its starting values.
 */
#include "engine/render/particle_swarm.h"

#include "engine/render/gradient.h"

namespace pimlet {
namespace {

Ray DrawLaunch(const ParticleStyle& style, Random& random) {
    const Vec2 disc = random.InsideUnitCircle();
    const Vec3 flat{disc.x, 0, disc.y};
    switch (style.shape) {
        case EmitterShape::Sphere: {
            const Vec3 direction = random.OnUnitSphere();
            return {direction * style.radius * random.Value(), direction};
        }
        case EmitterShape::Cone: {
            // The lean grows with the distance from the middle of the disc. With an angle of 20, a
            // point halfway out leans 10 degrees and one at the rim 20.
            const float lean = Radians(style.angle) * glm::length(flat);
            return {flat * style.radius, Normalized(flat) * std::sin(lean) + UP * std::cos(lean)};
        }
        case EmitterShape::Ring: return {Normalized(flat) * style.radius, Normalized(flat)};
        case EmitterShape::Box: return {(Vec3{random.Value(), random.Value(), random.Value()} - 0.5f) * style.box, UP};
    }
    return {};
}

void AddQuad(MeshData& mesh, Vec3 center, Vec3 right, Vec3 up, Color color) {
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const Vec2& corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
        mesh.positions.push_back(center + right * (corner.x - 0.5f) + up * (corner.y - 0.5f));
        mesh.uvs.push_back(corner);
        mesh.colors.push_back(color);
    }
    // Two triangles share the four corners. Indices are offset by the vertices already there, so a
    // second quad uses 4, 5, 6 and 4, 6, 7.
    for (uint32_t corner : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(first + corner);
}

} // namespace

void ParticleSwarm::Emit(const ParticleStyle& style, int count, const Mat4& placement, Random& random) {
    // The length of the matrix's second column is its scale along Y, and this alone scales the
    // particles' size.
    const float scale = glm::length(Vec3{placement[1]});
    // Requests beyond the limit are cut short: with a limit of 500 and 480 out, asking for 50 adds
    // 20. A full swarm adds none.
    for (count = std::min(count, style.limit - Count()); count > 0; --count) {
        const Ray launch = DrawLaunch(style, random);
        const float spin = style.spin.Draw(random);
        m_particles.push_back({
            .position = placement * Vec4{launch.origin, 1},
            .velocity = Mat3{placement} * launch.direction * style.speed.Draw(random),
            .color = Along<Color>(style.colors, random.Value(), Color::White()),
            .size = style.size.Draw(random) * scale,
            .roll = spin != 0 ? random.Range(0.0f, 360.0f) : 0,
            .spin = spin,
            .lifetime = style.lifetime.Draw(random),
        });
    }
}

void ParticleSwarm::Step(const ParticleStyle& style, float deltaTime) {
    // The exponential makes the drag independent of the frame rate. A drag of 1 keeps about 0.37
    // of the speed after one second, whether in one step or in many.
    const float kept = std::exp(-style.drag * deltaTime);
    for (Particle& particle : m_particles) {
        particle.age += deltaTime;
        particle.velocity = (particle.velocity - UP * style.gravity * deltaTime) * kept;
        particle.position += particle.velocity * deltaTime;
        particle.roll += particle.spin * deltaTime;
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

Bounds ParticleSwarm::ComputeBounds() const {
    Bounds bounds;
    for (const Particle& particle : m_particles) bounds.Include(particle.position);
    return bounds;
}

void ParticleSwarm::BuildMesh(const ParticleStyle& style, Quat cameraRotation, MeshData& mesh) const {
    mesh.positions.clear();
    mesh.uvs.clear();
    mesh.colors.clear();
    mesh.indices.clear();
    for (const Particle& particle : m_particles) {
        const float life = InverseLerp(0, particle.lifetime, particle.age);
        const float size = particle.size * Along<float>(style.sizeOverLife, life, 1);
        const Color color = particle.color * Along<Color>(style.colorOverLife, life, Color::White());
        if (style.facing == ParticleFacing::Motion) {
            // The quad's long side. At 10 metres a second, a stretch of 0.06 and a size of 0.2
            // give 0.6 + 0.2 = 0.8.
            const Vec3 path = particle.velocity * style.stretch + Normalized(particle.velocity) * size;
            // The cross product is at right angles to both the path and the camera's forward axis,
            // so the width of the streak shows.
            AddQuad(mesh, particle.position, path, Normalized(glm::cross(cameraRotation * FORWARD, path)) * size,
                    color);
            continue;
        }
        const Quat facing = style.facing == ParticleFacing::Camera ? cameraRotation
                            : style.facing == ParticleFacing::Ground
                                ? FromEuler(90, 0, 0)
                                : FromEuler(particle.roll * 1.7f, particle.roll, 0);
        const Quat rotation = facing * AngleAxis(particle.roll, FORWARD);
        AddQuad(mesh, particle.position, rotation * RIGHT * size, rotation * UP * size, color);
    }
}

} // namespace pimlet
