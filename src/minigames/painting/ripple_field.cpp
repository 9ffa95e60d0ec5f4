/*
 * Sums up to four decaying ring waves into a height and slope at a point. Add stores a ring,
 * Advance works out its current strength and front radius, and At combines the rings under a mask
 * from EdgeMask. A new ring has no front until Advance has run, so At gets nothing from it before
 * then.
 */
#include "minigames/painting/ripple_field.h"

namespace pimlet {

void RippleField::Add(Vec2 center, float strength, double now) {
    if (m_ripples.size() == MAX_RIPPLES) m_ripples.erase(m_ripples.begin());
    m_ripples.push_back({.Center = glm::clamp(center, -settings.halfSize, settings.halfSize),
                         .StartTime = now,
                         .Amplitude = settings.amplitude * strength});
}

void RippleField::Advance(double now) {
    for (Ripple& ripple : m_ripples) {
        const auto age = static_cast<float>(now - ripple.StartTime);
        ripple.Decay = ripple.Amplitude * std::exp(-settings.damping * age);
        ripple.Front = age * settings.speed;
    }
    // With the defaults a ring of strength 1 starts at 0.06 and drops below 0.0005 after about 5.3
    // seconds. The absolute value lets rings of negative strength live as long.
    std::erase_if(m_ripples, [](const Ripple& ripple) { return std::abs(ripple.Decay) < STILL_THRESHOLD; });
}

RippleField::Sample RippleField::EdgeMask(Vec2 point) const {
    const Vec2 room = settings.halfSize - glm::abs(point);
    // At (0.725, 0) with the defaults the room is 0.075 of a 0.15 band, so depth is 0.5, the
    // height 0.5 and the slope -10 along x.
    const float depth = Clamp01(std::min(room.x, room.y) / settings.edgeFade);
    const Vec2 inward = room.x < room.y ? Vec2{-glm::sign(point.x), 0} : Vec2{0, -glm::sign(point.y)};
    return {SmoothStep(0, 1, depth), inward * (6 * depth * (1 - depth) / settings.edgeFade)};
}

RippleField::Sample RippleField::At(Vec2 point, const Sample& edgeMask) const {
    if (edgeMask.height <= 0) return {};
    Sample sum;
    for (const Ripple& ripple : m_ripples) {
        const Sample wave = WaveAt(point, ripple);
        sum.height += wave.height;
        sum.slope += wave.slope;
    }
    const float height = edgeMask.height * sum.height;
    if (height < -settings.maxInward) return {-settings.maxInward, {}};
    // The product rule: the mask itself slopes near the edges, which tilts the surface too.
    return {height, edgeMask.height * sum.slope + sum.height * edgeMask.slope};
}

RippleField::Sample RippleField::WaveAt(Vec2 point, const Ripple& ripple) const {
    constexpr float AT_THE_CENTER = 0.00001f;
    const Vec2 away = point - ripple.Center;
    const float distance = glm::length(away);
    if (distance >= ripple.Front) return {};

    const float waveNumber = TAU / settings.wavelength;
    const float phase = waveNumber * (distance - ripple.Front);
    const float spread = 1 / (1 + settings.spreadFalloff * distance);
    // The wave fades in over the half wavelength behind its front.
    const float envelope = std::min(2 * (ripple.Front - distance) / settings.wavelength, 1.0f);
    const float envelopeSlope = envelope < 1 ? -2 / settings.wavelength : 0;

    const float cosine = std::cos(phase), strength = ripple.Decay * spread;
    // The derivative by distance of the height returned below, so the two must change together.
    const float radialSlope = strength * (cosine * (envelopeSlope - settings.spreadFalloff * spread * envelope) -
                                          std::sin(phase) * waveNumber * envelope);
    // At the centre there is no direction away, and the division would be by zero.
    return {strength * cosine * envelope, distance > AT_THE_CENTER ? away / distance * radialSlope : Vec2{}};
}

} // namespace pimlet
