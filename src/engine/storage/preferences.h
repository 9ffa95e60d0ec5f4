// Small conveniences that are not worth guarding, such as the last-used mode of a tool. A preference that cannot be
// read gives its fallback, and one that cannot be written is forgotten at quit.
#pragma once

#include <optional>

#include "engine/storage/save_value.h"

namespace pimlet {

class Preferences {
public:
    template <class T>
    static T Get(std::string_view key, T fallback) {
        try {
            const auto value = Find(key);
            return value ? value->To<T>() : fallback;
        } catch (const StorageError&) {
            return fallback;
        }
    }

    template <class T>
    static void Set(std::string_view key, const T& value) {
        Store(key, SaveValue::From(value));
    }

    // From now on nothing is written: for a second copy of the program on the same save folder.
    static void KeepInMemoryOnly();

private:
    static std::optional<SaveValue> Find(std::string_view key);
    static void Store(std::string_view key, SaveValue value);
};

} // namespace pimlet
