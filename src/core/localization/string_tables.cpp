/*
 * Loads a language when it is first asked for and keeps it in s_loaded, so later calls to Of
 * return the same object without reading the files again. Find then looks up the table, and the
 * key within it.
 */
#include "core/localization/string_tables.h"

#include <fmt/core.h>

#include "engine/base/process_wide.h"
#include "engine/content/node.h"

namespace pimlet {
namespace {

// A std::map never moves its elements as it grows, so references from Of stay valid while more
// languages load.
ProcessWide<std::map<std::string, StringTables, std::less<>>> s_loaded;

} // namespace

const StringTables& StringTables::Of(std::string_view localeCode) {
    if (const auto loaded = s_loaded->find(localeCode); loaded != s_loaded->end()) return loaded->second;

    StringTables language;
    for (const std::string& file : Node::FilesIn(fmt::format("strings/{}", localeCode))) {
        for (const Node& table : Node::Load(file).Entries()) {
            for (const Node& entry : table.Entries()) {
                // emplace keeps the first text and reports false for a repeated key of the same
                // table, whichever file it came from. An entry without a value is stored as well,
                // so Find can tell it from a missing key.
                const bool added =
                    language.m_tables[table.Key()].emplace(entry.Key(), entry ? entry.Text() : "").second;
                if (!added) entry.Fail("is in another file too");
            }
        }
    }
    return s_loaded->emplace(localeCode, std::move(language)).first->second;
}

std::optional<std::string_view> StringTables::Find(std::string_view table, std::string_view key) const {
    const auto texts = m_tables.find(table);
    if (texts == m_tables.end()) return std::nullopt;
    const auto text = texts->second.find(key);
    return text == texts->second.end() ? std::nullopt : std::optional(text->second);
}

} // namespace pimlet
