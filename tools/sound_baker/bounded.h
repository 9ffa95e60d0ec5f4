// An authored number that is refused outside its range, since a slip of units would bake for hours or make no sense.
#pragma once

#include <fmt/core.h>

#include "engine/content/fields.h"

namespace pimlet::baker {

template <class T>
T Bounded(const Node& node, T fallback, T min, T max) {
    if (!node) return fallback;
    const T value = node.As<T>();
    if (!(value >= min && value <= max)) node.Fail(fmt::format("expected {} to {}", min, max));
    return value;
}

} // namespace pimlet::baker
