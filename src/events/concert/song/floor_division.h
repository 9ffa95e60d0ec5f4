// Division that rounds down, for counting beats and bars on both sides of a song's first downbeat.
#pragma once

namespace pimlet {

constexpr int FloorDiv(int a, int b) {
    return (a < 0 ? a - (b - 1) : a) / b;
}
constexpr int FloorMod(int a, int b) {
    return a - b * FloorDiv(a, b);
}

} // namespace pimlet
