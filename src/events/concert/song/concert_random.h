// Hashing in place of chance, so that every client picks the same lights without a word between them.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/text.h"

namespace pimlet {

struct ConcertRandom {
    // FNV-1a over the text's UTF-16 units.
    static uint32_t Hash(std::string_view text) {
        uint32_t hash = 0x811C9DC5;
        const auto mix = [&](uint32_t unit) { hash = (hash ^ unit) * 16777619; };
        for (const char32_t character : DecodeUtf8(text)) {
            if (character < 0x10000) {
                mix(character);
            } else {
                mix(0xD800 + ((character - 0x10000) >> 10));
                mix(0xDC00 + (character & 0x3FF));
            }
        }
        return hash;
    }

    static constexpr uint32_t Hash(uint32_t hash, int32_t a) {
        uint32_t x = hash ^ (static_cast<uint32_t>(a) * 0x9E3779B9);
        x = (x ^ (x >> 16)) * 0x7FEB352D;
        x = (x ^ (x >> 15)) * 0x846CA68B;
        return x ^ (x >> 16);
    }
    static constexpr uint32_t Hash(uint32_t hash, int32_t a, int32_t b) { return Hash(Hash(hash, a), b); }

    // From 0 up to, but never, 1.
    static constexpr float Value(uint32_t hash) { return static_cast<float>(hash & 0xFFFFFF) / 0x1000000; }
    static constexpr int Range(uint32_t hash, int count) {
        return count <= 0 ? 0 : static_cast<int>(hash % static_cast<uint32_t>(count));
    }
};

} // namespace pimlet
