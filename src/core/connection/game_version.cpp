#include "core/connection/game_version.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/base/application.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

std::optional<uint8_t> ParsePart(const std::string& part) {
    return ParseNumber<uint8_t>(Trim(part));
}

} // namespace

GameVersion GameVersion::Current() {
    return Parse(Application::Version());
}

GameVersion GameVersion::Parse(std::string_view text) {
    std::vector<std::string> parts = Split(text.substr(0, text.find_first_of(SUFFIX_SEPARATORS)), '.');
    parts.resize(3);
    return {ParsePart(parts[0]).value_or(0), ParsePart(parts[1]).value_or(0), ParsePart(parts[2]).value_or(0)};
}

bool GameVersion::IsStrict(std::string_view text) {
    const std::vector<std::string> parts = Split(text, '.');
    // Parse would take a plus sign for the start of a suffix, and read other numbers than those given. It also lets
    // spaces round a number pass, which a strict version has none of.
    const auto isNumber = [](const std::string& part) {
        return std::ranges::all_of(part, [](char digit) { return digit >= '0' && digit <= '9'; }) &&
               ParsePart(part).has_value();
    };
    return parts.size() == 3 && text.find_first_of(SUFFIX_SEPARATORS) == text.npos &&
           std::ranges::all_of(parts, isNumber);
}

std::string GameVersion::ToString() const {
    return fmt::format("{}.{}.{}", Major, Minor, Patch);
}

} // namespace pimlet
