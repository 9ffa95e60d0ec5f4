// The names of an enumeration's values, taken from the compiler so that no table has to be kept in step.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pimlet {

// Values from -1 to below this limit have names. Specialise it for an enumeration with larger ones.
template <class E>
inline constexpr int ENUM_LIMIT = 48;

struct NamedValue {
    std::string_view name;
    int value;
};

namespace detail {

template <auto VALUE>
constexpr const char* SignatureNaming() {
    return __PRETTY_FUNCTION__;
}

std::vector<NamedValue> NamesFromSignatures(std::span<const char* const> signatures);
std::optional<int> FindValue(std::span<const NamedValue> names, std::string_view name);

template <class E, int... INDEX>
inline constexpr const char* SIGNATURES[] = {SignatureNaming<static_cast<E>(INDEX - 1)>()...};

template <class E, int... INDEX>
std::vector<NamedValue> ListNames(std::integer_sequence<int, INDEX...>) {
    return NamesFromSignatures(SIGNATURES<E, INDEX...>);
}

} // namespace detail

template <class E>
std::span<const NamedValue> EnumNames() {
    static const auto names = detail::ListNames<E>(std::make_integer_sequence<int, ENUM_LIMIT<E> + 1>{});
    return names;
}

// Empty for a value that has no name.
template <class E>
std::string_view EnumName(E value) {
    for (const NamedValue& entry : EnumNames<E>()) {
        if (static_cast<E>(entry.value) == value) return entry.name;
    }
    return {};
}

// Case and underscores do not count, so "topLeft" finds TopLeft or TOP_LEFT.
template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    const auto value = detail::FindValue(EnumNames<E>(), name);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

} // namespace pimlet
