// Particles as plain values: how they are born, how they fly, and the quads that show them.
#pragma once

#include "engine/base/random.h"
#include "engine/content/shapes/mesh_data.h"

namespace pimlet {

// A value drawn afresh for each particle.
struct Between {
    float min = 0;
    float max = 0;

    float Draw(Random& random) const { return random.Range(min, max); }
    void Scale(float factor) { *this = {min * factor, max * factor}; }
};

// Where particles start and which way they go. Cones and boxes shoot upwards, and rings outwards along the ground.
enum class EmitterShape { Sphere, Cone, Ring, Box };

enum class ParticleFacing {
    Camera,
    Motion, // stretched along its path
    Ground,
    Tumble, // turns over, like confetti
};

struct ParticleStyle {
    Between lifetime{1, 1};
    Between speed{1, 1};
    Between size{0.2f, 0.2f};
    Between spin;              // degrees a second
    std::vector<Color> colors; // each particle takes one from along this gradient
    std::vector<Color> colorOverLife{Color::White(), Color::White(), Color::White().WithAlpha(0)};
    std::vector<float> sizeOverLife;
    float gravity = 0; // downwards, in metres a second squared
    float drag = 0;    // the share of its speed that a particle loses in a second, compounded

    EmitterShape shape = EmitterShape::Sphere;
    float radius = 0;
    float angle = 20; // a cone's, from its axis
    Vec3 box{1, 1, 1};

    ParticleFacing facing = ParticleFacing::Camera;
    float stretch = 0.06f; // seconds of its path that a particle facing its motion covers
    int limit = 500;
};

class ParticleSwarm {
public:
    // `placement` moves, turns and scales the emitter's shape, and the particles' speed and size with it.
    void Emit(const ParticleStyle& style, int count, const Mat4& placement, Random& random);
    void Step(const ParticleStyle& style, float deltaTime);
    void Clear() { m_particles.clear(); }

    int Count() const { return static_cast<int>(m_particles.size()); }
    // Of the particles' middles.
    Bounds ComputeBounds() const;

    // Replaces the mesh with one quad for each particle.
    void BuildMesh(const ParticleStyle& style, Quat cameraRotation, MeshData& mesh) const;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float size = 0;
        float roll = 0;
        float spin = 0;
        float age = 0;
        float lifetime = 0;
    };

    std::vector<Particle> m_particles;
};

} // namespace pimlet
