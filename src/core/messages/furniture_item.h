// One placed piece of furniture. A furnished room is an ordered list of them, its layout.
#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pimlet {

struct FurnitureItem {
    static constexpr int16_t SCALE_AS_BUILT = 0;
    static constexpr int MIN_SCALE_PERCENT = 30;
    static constexpr int MAX_SCALE_PERCENT = 300;
    static constexpr float MIN_SCALE = MIN_SCALE_PERCENT * 0.01f;
    static constexpr float MAX_SCALE = MAX_SCALE_PERCENT * 0.01f;

    // From metres in the room's space, degrees and a factor.
    static FurnitureItem Create(int catalogId, Vec3 localPosition, float yaw = 0, float roll = 0, float scale = 1);
    static int16_t ToCentimeters(float metres);
    static int16_t ToScalePercent(float factor);
    static bool IsValidScale(int16_t scale, bool resizable);
    // A piece's depth is never scaled.
    static Vec3 GetLocalScale(float factor) { return {factor, factor, 1}; }

    Vec3 LocalPosition() const { return Vec3(X, Y, Z) * 0.01f; }
    Quat LocalRotation() const { return FromYaw(Yaw) * AngleAxis(Roll, FORWARD); }
    float ScaleFactor() const { return Scale == SCALE_AS_BUILT ? 1 : Scale * 0.01f; }
    Vec3 LocalScale() const { return GetLocalScale(ScaleFactor()); }

    void Serialize(auto& wire) { wire(CatalogId, X, Y, Z, Yaw, Roll); }
    bool operator==(const FurnitureItem&) const = default;

    int16_t CatalogId = 0;
    // In centimetres.
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
    // In degrees, 0 to 359.
    int16_t Yaw = 0;
    int16_t Roll = 0;
    // In percent, and never 100. Not sent with the item: a layout's scales travel as a list of their own.
    int16_t Scale = SCALE_AS_BUILT;
};

using FurnitureLayout = std::vector<FurnitureItem>;
using FurnitureSpan = std::span<const FurnitureItem>;

} // namespace pimlet
