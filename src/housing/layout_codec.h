// The forms that a layout takes outside memory: its text in save files, the hash by which peers recognise it, and the
// list of sizes that travels beside it.
#pragma once

#include "core/messages/furniture_item.h"

#include <optional>
#include <string>
#include <string_view>

namespace pimlet {

// One entry for each resized piece: its index times 512, plus its scale. Absent, never empty, when there is none.
using ScaleList = std::optional<std::vector<uint16_t>>;

class LayoutCodec {
public:
    // No layout has this hash.
    static constexpr uint32_t NO_LAYOUT_HASH = 0;
    static constexpr size_t MAX_ITEMS = 1000;
    // Pieces from this index on have no place in a scale list.
    static constexpr size_t MAX_SCALED_INDEX = 128;

    static uint32_t ComputeLayoutHash(FurnitureSpan items);

    static std::string EncodeLayout(FurnitureSpan items);
    static std::optional<FurnitureLayout> TryDecodeLayout(std::string_view text);

    static bool HasScales(FurnitureSpan items);
    static ScaleList GetScales(FurnitureSpan items);
    // Changes nothing, and is false, when an entry names a piece that is not there.
    static bool ApplyScales(std::span<FurnitureItem> items, const ScaleList& scales);
};

} // namespace pimlet
