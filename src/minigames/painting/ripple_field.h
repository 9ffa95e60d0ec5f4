// Rings of waves that spread over a rectangle and die away, and the height and slope that they give each point of it.
#pragma once

#include <vector>
#include "engine/base/math.h"

namespace pimlet {

class RippleField {
public:
    static constexpr size_t MAX_RIPPLES = 4;
    static constexpr float STILL_THRESHOLD = 0.0005f;

    struct Settings {
        Vec2 halfSize{0.8f, 0.6f};
        float edgeFade = 0.15f; // the band along the edges in which the motion fades out
        float amplitude = 0.06f;
        float wavelength = 0.3f;
        float speed = 0.5f;
        float damping = 0.9f;
        float spreadFalloff = 2;
        float maxInward = 0.02f;
    };

    struct Sample {
        float height = 0;
        Vec2 slope;
    };

    Settings settings;

    // One too many replaces the oldest.
    void Add(Vec2 center, float strength, double now);
    void Advance(double now);
    bool IsStill() const { return m_ripples.empty(); }

    // How much of the motion a point takes, as a height from 0 to 1 with its slope. It never changes, so keep it.
    Sample EdgeMask(Vec2 point) const;
    Sample At(Vec2 point, const Sample& edgeMask) const;

private:
    struct Ripple {
        Vec2 Center;
        double StartTime = 0;
        float Amplitude = 0;
        float Decay = 0; // the amplitude after damping
        float Front = 0;
    };

    Sample WaveAt(Vec2 point, const Ripple& ripple) const;

    std::vector<Ripple> m_ripples;
};

} // namespace pimlet
