// Layers sort objects for cameras and collisions. There are at most 32, named in content/layers.yaml.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

struct Layer {
    static constexpr int COUNT = 32;

    uint8_t index = 0;

    static void Define(std::vector<std::string> names);
    static std::optional<Layer> Find(std::string_view name);

    // Logs an error and gives the first layer when there is no such name.
    static Layer Named(std::string_view name);

    std::string_view Name() const;
    bool operator==(const Layer&) const = default;
};

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {}; }
    static constexpr LayerMask Of(Layer layer) { return {1u << layer.index}; }
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Has(Layer layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace pimlet
