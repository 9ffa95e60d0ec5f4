// Gradients and curves are written as plain lists of evenly spaced values.
#pragma once

#include <span>

#include "engine/base/math.h"

namespace pimlet {

// The value at `t`, from 0 to 1, along the list.
template <class T>
T Along(std::span<const T> values, float t, T whenEmpty) {
    if (values.size() < 2) return values.empty() ? whenEmpty : values[0];
    const float place = Clamp01(t) * (values.size() - 1);
    const size_t index = std::min(static_cast<size_t>(place), values.size() - 2);
    return Lerp(values[index], values[index + 1], place - index);
}

} // namespace pimlet
