// Formats command help, as rich text for the chat or as plain text for the console.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

struct ChatHelp {
    static constexpr std::string_view TITLE_COLOR = "#FFFFFF";
    static constexpr std::string_view SECTION_COLOR = "#FF9A5C";
    static constexpr std::string_view COMMAND_COLOR = "#FFD36B";
    static constexpr std::string_view ARGUMENTS_COLOR = "#9EC3E6";
    static constexpr std::string_view DESCRIPTION_COLOR = "#C8C8C8";

    struct Entry {
        // The command word, then its arguments after a space.
        std::string Usage;
        std::string Description;

        std::string Name() const;
        bool Matches(std::string_view query) const;
    };

    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
    };

    // What follows "help", without the slash and the brackets that people copy from the help itself.
    static std::string CleanQuery(std::string_view text);

    static std::string Title(std::string_view text, bool rich);
    static std::string Heading(std::string_view name, bool rich);
    static std::string Hint(std::string_view text, bool rich);
    static std::string FormatEntry(const Entry& entry, std::string_view prefix, bool rich);

    // The section's name and its command words, on one line.
    static std::string IndexLine(const Section& section, std::string_view prefix, bool rich);
    static void AppendSection(const Section& section, std::string_view prefix, bool rich,
                              const std::function<void(const std::string&)>& reply);
};

} // namespace pimlet
