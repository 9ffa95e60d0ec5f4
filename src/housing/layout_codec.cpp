/*
 * Converts furniture layouts to text and back, hashes them, and packs their sizes into 16-bit
 * entries that can be laid over a layout later. Hashing, encoding and decoding all walk the same
 * field table, so they agree on the order of the values. A piece takes six values, or seven when
 * its scale is written too.
 */
#include "housing/layout_codec.h"

#include "engine/base/base64.h"

#include <algorithm>
#include <array>

namespace pimlet {
namespace {

// A colon is no Base64 character, so unscaled text can never be mistaken for scaled text.
constexpr std::string_view SCALED_PREFIX = "s:";
constexpr size_t BYTES_PER_ITEM = 12;
constexpr size_t BYTES_PER_SCALED_ITEM = 14;
constexpr int SCALE_BITS = 9;
constexpr int SCALE_MASK = (1 << SCALE_BITS) - 1;
constexpr uint32_t FNV_OFFSET = 2166136261;
constexpr uint32_t FNV_PRIME = 16777619;

// The order is part of the saved format and of the hash, so moving an entry changes both. Scale
// has to stay last, because FieldsInOrder leaves it out by dropping the end of the table.
constexpr std::array FIELDS{&FurnitureItem::CatalogId, &FurnitureItem::X,    &FurnitureItem::Y,    &FurnitureItem::Z,
                            &FurnitureItem::Yaw,       &FurnitureItem::Roll, &FurnitureItem::Scale};

auto FieldsInOrder(bool withScale) {
    return std::span(FIELDS).first(withScale ? FIELDS.size() : FIELDS.size() - 1);
}

// FNV-1a over the four bytes of the value, lowest first. Narrower fields are sign-extended on the
// way in, so -1 mixes in four bytes of 0xFF.
uint32_t Mix(uint32_t hash, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        hash = (hash ^ (static_cast<uint32_t>(value) >> shift & 0xFF)) * FNV_PRIME;
    return hash;
}

void Write(std::vector<uint8_t>& bytes, int16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Moves the offset on before reading, so the caller must make sure that two bytes are left. The
// low byte comes first: 0x2C, 0x01 reads as 300.
int16_t Read(std::span<const uint8_t> bytes, size_t& offset) {
    offset += 2;
    return static_cast<int16_t>(bytes[offset - 2] | bytes[offset - 1] << 8);
}

} // namespace

// A piece as built adds no scale, so layouts from before there were sizes keep their hashes.
uint32_t LayoutCodec::ComputeLayoutHash(FurnitureSpan items) {
    uint32_t hash = Mix(FNV_OFFSET, static_cast<int32_t>(items.size()));
    for (const FurnitureItem& item : items) {
        // Decided piece by piece, unlike in the text, where one resized piece gives every piece a
        // scale.
        for (const auto field : FieldsInOrder(item.Scale != 0)) hash = Mix(hash, item.*field);
    }
    // A hash that comes out as 0 becomes 1, which keeps 0 free to mean no layout.
    return std::max(hash, NO_LAYOUT_HASH + 1);
}

std::string LayoutCodec::EncodeLayout(FurnitureSpan items) {
    const bool scaled = HasScales(items);
    std::vector<uint8_t> bytes;
    bytes.reserve(items.size() * BYTES_PER_SCALED_ITEM);
    for (const FurnitureItem& item : items) {
        for (const auto field : FieldsInOrder(scaled)) Write(bytes, item.*field);
    }
    return std::string(scaled ? SCALED_PREFIX : "") + EncodeBase64(bytes);
}

std::optional<FurnitureLayout> LayoutCodec::TryDecodeLayout(std::string_view text) {
    const bool scaled = text.starts_with(SCALED_PREFIX);
    if (scaled) text.remove_prefix(SCALED_PREFIX.size());
    const size_t itemSize = scaled ? BYTES_PER_SCALED_ITEM : BYTES_PER_ITEM;

    const auto bytes = DecodeBase64(text);
    // Checked before anything is allocated or read. Unscaled text of 24 bytes holds two pieces; 30
    // bytes leave a remainder of 6 and are refused.
    if (!bytes || bytes->size() % itemSize != 0 || bytes->size() / itemSize > MAX_ITEMS) return std::nullopt;

    FurnitureLayout items(bytes->size() / itemSize);
    size_t offset = 0;
    for (FurnitureItem& item : items) {
        for (const auto field : FieldsInOrder(scaled)) item.*field = Read(*bytes, offset);
    }
    return items;
}

bool LayoutCodec::HasScales(FurnitureSpan items) {
    return std::ranges::any_of(items, [](const FurnitureItem& item) { return item.Scale != 0; });
}

ScaleList LayoutCodec::GetScales(FurnitureSpan items) {
    std::vector<uint16_t> scales;
    // Nine bits of scale leave seven for the index, hence the limit of 128: index 127 with scale
    // 511 gives 65535, the largest entry that fits. Piece 3 at scale 150 becomes 3 * 512 + 150 =
    // 1686.
    for (size_t i = 0; i < std::min(items.size(), MAX_SCALED_INDEX); ++i) {
        if (items[i].Scale != 0)
            scales.push_back(static_cast<uint16_t>(i << SCALE_BITS | (items[i].Scale & SCALE_MASK)));
    }
    return scales.empty() ? ScaleList() : ScaleList(std::move(scales));
}

bool LayoutCodec::ApplyScales(std::span<FurnitureItem> items, const ScaleList& scales) {
    if (!scales) return true;
    const auto pointsPastTheEnd = [&](size_t entry) { return entry >> SCALE_BITS >= items.size(); };
    // All entries are checked before the first is written, so a bad list cannot leave the layout
    // half changed. Entry 1686 names index 3, and so needs at least four pieces.
    if (std::ranges::any_of(*scales, pointsPastTheEnd)) return false;
    for (const uint16_t entry : *scales) items[entry >> SCALE_BITS].Scale = entry & SCALE_MASK;
    return true;
}

} // namespace pimlet
