// A release of the game, as three numbers that are compared in order.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace pimlet {

enum class VersionStatus : uint8_t { UpToDate, UpdateRecommended, UpdateRequired };

struct GameVersion {
    static constexpr std::string_view SUFFIX_SEPARATORS = "-+";

    uint8_t Major = 0;
    uint8_t Minor = 0;
    uint8_t Patch = 0;

    static GameVersion Current();
    // Never fails: a suffix is dropped, and a number that is missing or unreadable counts as 0.
    static GameVersion Parse(std::string_view text);
    // Exactly three numbers from 0 to 255.
    static bool IsStrict(std::string_view text);

    std::string ToString() const;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the 0 in the generated comparison for a pointer.
    auto operator<=>(const GameVersion&) const = default;
};

} // namespace pimlet
