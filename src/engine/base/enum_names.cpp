/*
 * Cuts the names of enumeration values out of compiler-made function signatures, and finds a value
 * by its loosely written name. The names are views into the signatures, so those must outlive the
 * list.
 */
#include "engine/base/enum_names.h"

#include <cctype>

#include "engine/base/text.h"

namespace pimlet::detail {

// A signature ends "VALUE = Mode::Idle]" for a named value and "VALUE = (Mode)7]" for any other.
std::vector<NamedValue> NamesFromSignatures(std::span<const char* const> signatures) {
    std::vector<NamedValue> names;
    int value = -1;
    for (std::string_view signature : signatures) {
        signature.remove_suffix(1);
        const std::string_view name = signature.substr(signature.find_last_of(":) ") + 1);
        // "(Mode)7" leaves "7", which is no name and is skipped, but it still counts, because the
        // signatures stand for consecutive values from -1.
        if (std::isalpha(name.front())) names.push_back({name, value});
        ++value;
    }
    return names;
}

std::optional<int> FindValue(std::span<const NamedValue> names, std::string_view name) {
    const std::string wanted = ReplaceAll(name, "_", "");
    for (const NamedValue& entry : names) {
        if (entry.name == name || EqualsIgnoreCase(ReplaceAll(entry.name, "_", ""), wanted)) return entry.value;
    }
    return std::nullopt;
}

} // namespace pimlet::detail
