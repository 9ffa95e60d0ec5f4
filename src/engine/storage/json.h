// Between JSON text and values, without the JSON library's header.
#pragma once

#include "engine/storage/save_value.h"

namespace pimlet {

// Anything but one complete, reasonably shallow document is a Damaged error.
SaveValue ParseJson(std::string_view text);
std::string ToJson(const SaveValue& value);

} // namespace pimlet
