// Views of bytes, and the pooled arrays that own them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "transport/util/pool.h"

namespace nerivo {

using ByteView = std::span<const uint8_t>;
using ByteArray = ListPool<uint8_t>::Handle;

// An empty array with room for the given size. None is smaller than a datagram, so a reused one seldom has to grow.
inline ByteArray RentBytes(size_t capacity) {
    constexpr size_t SMALLEST_CAPACITY = 1500;
    ByteArray array = ListPool<uint8_t>::Rent();
    array->reserve(std::max(capacity, SMALLEST_CAPACITY));
    return array;
}

inline ByteArray RentCopy(ByteView bytes) {
    ByteArray array = RentBytes(bytes.size());
    array->assign(bytes.begin(), bytes.end());
    return array;
}

} // namespace nerivo
