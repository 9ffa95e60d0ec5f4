/*
 * Turns a placement in metres, degrees and a factor into the 16-bit whole numbers of an item, and
 * checks scales in that form.
 */
#include "core/messages/furniture_item.h"

#include <algorithm>
#include <limits>

namespace pimlet {
namespace {

int16_t ToWholeDegrees(float degrees) {
    // The first remainder may be negative, so a full turn is added before the second: -90 gives
    // 270, and 360 gives 0.
    return static_cast<int16_t>((RoundToInt(degrees) % 360 + 360) % 360);
}

} // namespace

FurnitureItem FurnitureItem::Create(int catalogId, Vec3 localPosition, float yaw, float roll, float scale) {
    return {static_cast<int16_t>(catalogId),
            ToCentimeters(localPosition.x),
            ToCentimeters(localPosition.y),
            ToCentimeters(localPosition.z),
            ToWholeDegrees(yaw),
            ToWholeDegrees(roll),
            ToScalePercent(scale)};
}

int16_t FurnitureItem::ToCentimeters(float metres) {
    using Limits = std::numeric_limits<int16_t>;
    // Clamped before the cast, so 400 m stops at 32767 and does not wrap.
    return static_cast<int16_t>(std::clamp<int>(RoundToInt(metres * 100), Limits::min(), Limits::max()));
}

int16_t FurnitureItem::ToScalePercent(float factor) {
    const int percent = std::clamp(RoundToInt(factor * 100), MIN_SCALE_PERCENT, MAX_SCALE_PERCENT);
    // Built size has a single form, so that equal pieces compare equal: 1.0 gives 0, 1.5 gives 150
    // and 5.0 gives 300.
    return percent == 100 ? SCALE_AS_BUILT : static_cast<int16_t>(percent);
}

bool FurnitureItem::IsValidScale(int16_t scale, bool resizable) {
    if (scale == SCALE_AS_BUILT) return true;
    // 100 is refused because ToScalePercent never yields it.
    return resizable && scale != 100 && scale >= MIN_SCALE_PERCENT && scale <= MAX_SCALE_PERCENT;
}

} // namespace pimlet
