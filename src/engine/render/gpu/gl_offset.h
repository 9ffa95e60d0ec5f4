// OpenGL takes a place in the bound buffer as a pointer whose value is the offset in bytes.
#pragma once

#include <cstddef>

namespace pimlet {

inline const void* GlOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): never read as an address
}

} // namespace pimlet
