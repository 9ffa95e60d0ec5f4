/*
 * Builds command help in two forms, chosen by the rich flag: markup tags for one, bare text for
 * the other. The small helpers wrap single pieces in tags, and the public functions put these
 * together into entries, index lines and whole sections. Nothing is kept between calls, and a
 * command's name is cut out of its usage text each time it is needed.
 */
#include "chat/commands/chat_help.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/text.h"

namespace pimlet {
namespace {

// Usage texts such as "me <action>" hold angle brackets, which would otherwise be read as tags.
std::string NoParse(std::string_view text) {
    return fmt::format("<noparse>{}</noparse>", text);
}

std::string Colored(std::string_view color, std::string_view text) {
    return fmt::format("<color={}>{}</color>", color, text);
}

std::string CommandWord(std::string_view prefix, std::string_view name, bool rich) {
    if (!rich) return fmt::format("{}{}", prefix, name);
    return Colored(ChatHelp::COMMAND_COLOR, fmt::format("{}{}", prefix, NoParse(name)));
}

} // namespace

std::string ChatHelp::Entry::Name() const {
    // "afk [message]" gives "afk". Without a space, find returns npos and the whole text is the
    // name.
    return Usage.substr(0, Usage.find(' '));
}

bool ChatHelp::Entry::Matches(std::string_view query) const {
    // An empty query matches every entry, which the full listing relies on.
    return ToLower(Name()).starts_with(ToLower(query));
}

std::string ChatHelp::CleanQuery(std::string_view text) {
    std::string query = Trim(text);
    // "/hat" becomes "hat". If only slashes are left, the position is npos and everything is
    // erased.
    query.erase(0, query.find_first_not_of('/'));
    std::erase_if(query, [](char letter) { return letter == '<' || letter == '>'; });
    return query;
}

std::string ChatHelp::Title(std::string_view text, bool rich) {
    return rich ? fmt::format("<b>{}</b>", Colored(TITLE_COLOR, text)) : std::string(text);
}

std::string ChatHelp::Heading(std::string_view name, bool rich) {
    if (!rich) return fmt::format("{}:", name);
    return fmt::format("<b><color={}><size=85%>{}</size></color></b>", SECTION_COLOR, ToUpper(name));
}

std::string ChatHelp::Hint(std::string_view text, bool rich) {
    return rich ? fmt::format("<size=85%>{}</size>", Colored(DESCRIPTION_COLOR, NoParse(text))) : std::string(text);
}

std::string ChatHelp::FormatEntry(const Entry& entry, std::string_view prefix, bool rich) {
    if (!rich) return fmt::format("  {}{} - {}", prefix, entry.Usage, entry.Description);

    const std::string name = entry.Name();
    // This counts on the usage starting with the name. For a bare command the rest is empty, and
    // no argument part is added.
    const std::string arguments = Trim(entry.Usage.substr(name.size()));
    std::string text = fmt::format("<b>{}</b>", CommandWord(prefix, name, rich));
    if (!arguments.empty()) text += " " + Colored(ARGUMENTS_COLOR, NoParse(arguments));
    return fmt::format("{}\n<indent=1.2em><size=88%>{}</size></indent>", text,
                       Colored(DESCRIPTION_COLOR, NoParse(entry.Description)));
}

std::string ChatHelp::IndexLine(const Section& section, std::string_view prefix, bool rich) {
    std::vector<std::string> words;
    for (const Entry& entry : section.Entries) {
        const std::string word = CommandWord(prefix, entry.Name(), rich);
        // Entries that share a command word but differ in arguments show it once, at the place of
        // the first.
        if (std::ranges::find(words, word) == words.end()) words.push_back(word);
    }
    if (!rich) return fmt::format("  {}: {}", section.Name, Join(words, ", "));
    return fmt::format("{}  {}", Heading(section.Name, rich), Join(words, Colored(DESCRIPTION_COLOR, " · ")));
}

void ChatHelp::AppendSection(const Section& section, std::string_view prefix, bool rich,
                             const std::function<void(const std::string&)>& reply) {
    reply(Heading(section.Name, rich));
    for (const Entry& entry : section.Entries) reply(FormatEntry(entry, prefix, rich));
}

} // namespace pimlet
