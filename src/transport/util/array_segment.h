// A stretch of a pooled array, which it owns. Walking it allocates nothing.
#pragma once

#include <span>

#include "transport/util/pool.h"

namespace nerivo {

template <class T>
struct ArraySegment {
    typename ListPool<T>::Handle Array;
    size_t Offset = 0;
    size_t Count = 0;

    std::span<const T> View() const {
        return Array ? std::span<const T>(*Array).subspan(Offset, Count) : std::span<const T>();
    }
    auto begin() const { return View().begin(); }
    auto end() const { return View().end(); }

    // Gives the array back now, rather than when the segment ends.
    void PoolArrayIntoShared() { *this = {}; }
};

} // namespace nerivo
