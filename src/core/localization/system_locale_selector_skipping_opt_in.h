// Chooses the language of a first start. English and Japanese systems start in their own; French, Spanish and
// Portuguese players choose theirs in the settings.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace pimlet {

class SystemLocaleSelectorSkippingOptIn {
public:
    static constexpr std::string_view PORTUGUESE_BRAZIL = "pt-BR";
    static constexpr std::string_view OptInLocaleCodes[] = {"fr", "es", PORTUGUESE_BRAZIL};

    static std::optional<std::string_view> GetStartupLocale(std::span<const std::string_view> available);
    static std::optional<std::string_view> GetSystemLocale(std::span<const std::string_view> available);
    static bool IsOptIn(std::string_view code);
};

} // namespace pimlet
