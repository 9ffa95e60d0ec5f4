#include "engine/scene/ease.h"

#include "engine/base/math.h"

namespace pimlet {
namespace {

// Four parabolas that meet the ground at these points, each a quarter as high as the next.
float BounceIn(float t) {
    constexpr float UNIT = 1 / 2.75f;
    constexpr float LANDINGS[] = {0, 0.25f * UNIT, 0.75f * UNIT, 1.75f * UNIT, 3.75f * UNIT};
    int arc = 0;
    while (t > LANDINGS[arc + 1]) ++arc;
    return (t - LANDINGS[arc]) * (LANDINGS[arc + 1] - t) / (UNIT * UNIT);
}

// The In form of each family, in the enumeration's order. Out and InOut are reflections of it.
constexpr float (*FAMILIES[])(float) = {
    [](float t) { return 1 - std::cos(t * PI / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return t * t * t; }, // Back, before its overshoot
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((1 - t) * TAU / 0.3f); },
    BounceIn,
};

} // namespace

float Eased(Ease ease, float t, float overshoot) {
    t = Clamp01(t);
    if (ease == Ease::Linear || t == 0 || t == 1) return t;
    const int index = static_cast<int>(ease) - 1;
    const float pull = ease >= Ease::InBack && ease <= Ease::InOutBack ? overshoot : 0;
    const auto in = [&](float x) { return FAMILIES[index / 3](x) - pull * x * x * (1 - x); };
    switch (index % 3) {
        case 0: return in(t);
        case 1: return 1 - in(1 - t);
        default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

} // namespace pimlet
