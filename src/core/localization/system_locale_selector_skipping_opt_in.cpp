/*
 * Compares the system's preferred locales, in their order, with the available codes.
 * GetSystemLocale gives the plain match, and GetStartupLocale turns an opt-in match into nothing.
 */
#include "core/localization/system_locale_selector_skipping_opt_in.h"

#include <algorithm>

#include "engine/platform/desktop.h"

namespace pimlet {
namespace {

std::string_view LanguageOf(std::string_view code) {
    // Both pt-PT and pt-BR become pt. Without a hyphen find gives npos, and ja comes back whole.
    return code.substr(0, code.find('-'));
}

} // namespace

std::optional<std::string_view> SystemLocaleSelectorSkippingOptIn::GetStartupLocale(
    std::span<const std::string_view> available) {
    const auto locale = GetSystemLocale(available);
    // An opt-in match ends the search: a system that prefers fr-FR and then en-US gets nothing
    // here, not en.
    return locale && IsOptIn(*locale) ? std::nullopt : locale;
}

// By language alone, which is also what gives every Portuguese system the Brazilian texts.
std::optional<std::string_view> SystemLocaleSelectorSkippingOptIn::GetSystemLocale(
    std::span<const std::string_view> available) {
    for (const std::string& preferred : Desktop::PreferredLocales()) {
        const auto match = std::ranges::find(available, LanguageOf(preferred), &LanguageOf);
        if (match != available.end()) return *match;
    }
    return std::nullopt;
}

bool SystemLocaleSelectorSkippingOptIn::IsOptIn(std::string_view code) {
    return std::ranges::count(OptInLocaleCodes, code) > 0;
}

} // namespace pimlet
