// A copy of a value on its way to a save file, to be encoded by whichever thread writes it.
#pragma once

#include <functional>
#include <memory>

#include "engine/storage/save_value.h"

namespace pimlet {

struct PendingValue {
    template <class T>
    PendingValue(std::string_view name, T value)
        : key(name), encode([copy = std::make_shared<const T>(std::move(value))] { return SaveValue::From(*copy); }) {}

    std::string key;
    std::function<SaveValue()> encode;
};

} // namespace pimlet
