// The named colours of content/palette.yaml.
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/color.h"

namespace pimlet {

class Palette {
public:
    static std::optional<Color> Find(std::string_view name);

    // For colours that code names. An unknown one is a content error.
    static Color Get(std::string_view name);
};

} // namespace pimlet
