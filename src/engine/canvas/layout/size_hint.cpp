/*
 * Sizes each entry by one common fraction between its minimum and its preferred length, taken from
 * the sums over all hints, plus its flex share of the room beyond the preferred total.
 */
#include "engine/canvas/layout/size_hint.h"

namespace pimlet {

std::vector<float> ShareOut(std::span<const SizeHint> hints, float room) {
    SizeHint total;
    for (const SizeHint& hint : hints) {
        total = {total.min + hint.min, total.preferred + hint.preferred, total.flex + hint.flex};
    }
    // Minimums 10 and 10 with preferred lengths 30 and 20, in a room of 35, give (35 - 20) / (50 -
    // 20) = 0.5, so sizes 20 and 15.
    const float comfort = InverseLerp(total.min, total.preferred, room);
    const float perFlex = total.flex > 0 ? std::max(room - total.preferred, 0.0f) / total.flex : 0;

    std::vector<float> sizes;
    sizes.reserve(hints.size());
    for (const SizeHint& hint : hints) sizes.push_back(Lerp(hint.min, hint.preferred, comfort) + hint.flex * perFlex);
    return sizes;
}

} // namespace pimlet
