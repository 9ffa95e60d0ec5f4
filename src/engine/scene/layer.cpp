/*
 * Holds the layer names and translates between names, indices and masks. An index is a name's
 * position in the list last given to Define, so lookups before that find nothing.
 */
#include "engine/scene/layer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<std::string>> s_names;

} // namespace

void Layer::Define(std::vector<std::string> names) {
    *s_names = std::move(names);
}

std::optional<Layer> Layer::Find(std::string_view name) {
    const auto found = std::ranges::find(*s_names, name);
    if (found == s_names->end()) return std::nullopt;
    return Layer{static_cast<uint8_t>(found - s_names->begin())};
}

Layer Layer::Named(std::string_view name) {
    const auto layer = Find(name);
    if (!layer) Log::Error("[Engine] There is no layer '{}'", name);
    return layer.value_or(Layer{});
}

std::string_view Layer::Name() const {
    return index < s_names->size() ? (*s_names)[index] : std::string_view{};
}

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // Names at positions 1 and 3 give 2 | 8 = 10. An unknown name adds the first layer's bit.
    for (std::string_view name : names) mask = mask | Of(Layer::Named(name));
    return mask;
}

} // namespace pimlet
