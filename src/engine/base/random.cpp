/*
 * Draws 64 bits at a time from a single counter and shapes them into fractions, integers and
 * evenly spread points. Each draw advances the counter, so the order of calls decides the results
 * for a given seed.
 */
#include "engine/base/random.h"

#include <random>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

struct SharedGenerator {
    Random random{std::random_device{}()};
};

ProcessWide<SharedGenerator> s_shared;

} // namespace

Random& Random::Shared() {
    return s_shared->random;
}

// SplitMix64: a counter, scrambled.
uint64_t Random::Bits() {
    uint64_t bits = m_state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

float Random::Value() {
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(Bits() >> 40) / (1 << 24);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit span keeps max - min from overflowing, even across the whole int range.
    return static_cast<int>(min + static_cast<int64_t>(Bits() % (int64_t{max} - min)));
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Value() * TAU;
    // Area grows with the square of the radius, so the root keeps points from crowding the centre.
    return Vec2{std::cos(angle), std::sin(angle)} * std::sqrt(Value());
}

Vec3 Random::InsideUnitSphere() {
    const Vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vec3 Random::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even height gives an even spread.
    const float height = Range(-1.0f, 1.0f);
    const float angle = Value() * TAU;
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

} // namespace pimlet
