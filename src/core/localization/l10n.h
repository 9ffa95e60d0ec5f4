// Every text that a player reads, by table and key, in the selected language with English behind it.
#pragma once

#include <fmt/core.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/signal.h"

namespace pimlet {

class Node;

// A reference from content into the string tables. Authored as "Table/key", or as "key" for the table UI.
struct LocalizedString {
    std::string Table;
    std::string Key;
    std::vector<std::string> Arguments;

    bool IsEmpty() const { return Key.empty(); }

    // A key that English lacks is a content error.
    friend void ReadValue(const Node& node, LocalizedString& value);
};

class L10n {
public:
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view NPC = "NPC";
    static constexpr std::string_view Quiz = "Quiz";
    static constexpr std::string_view Achievements = "Achievements";
    static constexpr std::string_view Emotes = "Emotes";
    static constexpr std::string_view Polls = "Polls";

    static void Initialize();

    // The text, else the fallback, else the key.
    static std::string Get(std::string_view table, std::string_view key,
                           std::optional<std::string_view> fallback = std::nullopt);

    // The text in the selected language, else the fallback.
    static std::string Get(const LocalizedString& reference, std::string_view fallback = {});

    // The text with {0}, {1} and so on filled in, else the key.
    template <class... Args>
    static std::string Format(std::string_view table, std::string_view key, const Args&... args) {
        return FormatList(table, key, std::vector<std::string>{fmt::format("{}", args)...});
    }
    static std::string FormatList(std::string_view table, std::string_view key, std::span<const std::string> args);

    static bool IsReady();
    static std::string LocaleCode();

    // Switches language at once, and remembers the choice for the next run.
    static void SelectLocale(std::string_view code);

    // Each time the texts have changed, Version goes up and LocaleChanged fires.
    static int Version();
    static Signal<>& LocaleChanged();
};

} // namespace pimlet
