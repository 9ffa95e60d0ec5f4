// Random numbers for gameplay. The same seed gives the same numbers on every machine. Secrets come from crypto.h.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/base/math.h"

namespace pimlet {

class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}

    // The process's own generator, seeded differently at each start.
    static Random& Shared();

    uint64_t Bits();

    // The upper end is never drawn. An empty range gives min.
    float Value();
    float Range(float min, float max) { return min + (max - min) * Value(); }
    int Range(int min, int max);

    bool Chance(float probability) { return Value() < probability; }
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

    // The list must not be empty.
    auto& Pick(auto& list) { return list[Range(0, static_cast<int>(std::size(list)))]; }

    void Shuffle(auto& list) {
        for (int i = static_cast<int>(std::size(list)) - 1; i > 0; --i) std::swap(list[i], list[Range(0, i + 1)]);
    }

private:
    uint64_t m_state;
};

} // namespace pimlet
