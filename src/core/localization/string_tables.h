// All the texts of one language, gathered from the files under content/strings/CODE/. Each file maps table names to
// their keys and texts.
#pragma once

#include <map>
#include <optional>
#include <string_view>

namespace pimlet {

class StringTables {
public:
    using Table = std::map<std::string_view, std::string_view>;

    static constexpr std::string_view ENGLISH = "en";
    static constexpr std::string_view LOCALES[] = {"en", "ja", "fr", "es", "pt-BR"};

    static const StringTables& Of(std::string_view localeCode);

    std::optional<std::string_view> Find(std::string_view table, std::string_view key) const;
    const std::map<std::string_view, Table>& Tables() const { return m_tables; }

private:
    std::map<std::string_view, Table> m_tables;
};

} // namespace pimlet
