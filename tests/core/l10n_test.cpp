/*
 * Checks the lookup of translated texts, and the shipped tables themselves. The first tests choose
 * a language, restart the engine and look texts up again. The others go through all tables, and
 * through the source tree, so that an absent translation, a changed placeholder or an unknown key
 * fails here. Those problems otherwise show only as wrong text on the screen.
 */
#include "core/localization/l10n.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "core/install.h"
#include "core/localization/string_tables.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

std::set<std::string> MatchesIn(std::string_view text, const std::regex& pattern) {
    std::set<std::string> matches;
    for (std::cregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        // Keeps the first capture group. Being a set, the result ignores order and repeats, which
        // may differ between languages.
        matches.insert((*match)[1]);
    }
    return matches;
}

TEST(L10n, ChoosingALanguageRelabelsAtOnceAndIsRemembered) {
    TestEngine engine({InstallCore});
    L10n::SelectLocale("en");
    std::vector<std::string> labels;
    L10n::LocaleChanged().Connect(nullptr, [&] { labels.push_back(L10n::Get(L10n::UI, "rank.GOLD")); });
    // One label is expected from three calls: choosing the current language again and choosing an
    // unknown one both signal nothing.
    for (auto code : {"fr", "fr", "klingon"}) L10n::SelectLocale(code);
    EXPECT_THAT(labels, testing::ElementsAre("Or"));

    engine.Restart();
    // An argument that looks like a placeholder is inserted as it stands; filling it again would
    // turn it into "Or".
    EXPECT_EQ(L10n::Format(L10n::UI, "rank.reached_other", "{1}", "Or"), "{1} a atteint le rang Or !");
    EXPECT_EQ(L10n::Format(L10n::UI, "rank.reached_other", "سارة", "Or"), "\u2068سارة\u2069 a atteint le rang Or !")
        << "a name that runs right to left is isolated from the sentence";
    EXPECT_EQ(L10n::Get(L10n::UI, "no.such.key", "fallback"), "fallback");
    EXPECT_EQ(L10n::Format(L10n::UI, "no.such.key", 1), "no.such.key");
}

TEST(L10n, AnEmptyTranslationReadsAsEnglishFromTheFirstLookup) {
    TestEngine engine({InstallCore});
    L10n::SelectLocale("fr");
    // After the restart the engine comes up in French, so the English text must be found without
    // English having been chosen in this run.
    engine.Restart();

    // The shipped tables have no empty text, so one is blanked.
    const_cast<std::string_view&>(StringTables::Of("fr").Tables().at("UI").at("rank.GOLD")) = "";
    EXPECT_EQ(L10n::Get(L10n::UI, "rank.GOLD"), "Gold");
    EXPECT_EQ(L10n::Get(L10n::UI, "rank.SILVER"), "Argent");
}

TEST(L10n, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
    TestEngine engine;
    const std::regex placeholder(R"(\{(\d+)\})");
    const StringTables& english = StringTables::Of("en");
    for (std::string_view code : StringTables::LOCALES) {
        const StringTables& language = StringTables::Of(code);
        for (const auto& [table, texts] : english.Tables()) {
            for (const auto& [key, text] : texts) {
                // An absent key and an empty text are treated alike.
                const std::string_view translation = language.Find(table, key).value_or("");
                EXPECT_FALSE(translation.empty()) << code << " lacks " << key;
                EXPECT_EQ(MatchesIn(translation, placeholder), MatchesIn(text, placeholder)) << code << " " << key;
            }
        }
        // The other direction finds texts left behind in a language after English has dropped the
        // key.
        for (const auto& [table, texts] : language.Tables()) {
            for (const auto& [key, text] : texts)
                EXPECT_TRUE(english.Find(table, key)) << "only in " << code << ": " << key;
        }
    }
}

// Content's keys are checked as it loads. In code, a quoted dotted word is a key when it starts like the others.
TEST(L10n, EveryKeyThatTheCodeNamesExists) {
    TestEngine engine;
    std::set<std::string, std::less<>> keys, areas;
    for (const auto& [table, texts] : StringTables::Of("en").Tables()) {
        for (const auto& [key, text] : texts) {
            keys.emplace(key);
            // The area is the part before the first dot: "rank.GOLD" gives "rank".
            areas.emplace(key.substr(0, key.find('.')));
        }
    }

    const std::regex quoted(R"re("([a-z_]+(?:\.\w+)+)")re");
    for (const auto& file : std::filesystem::recursive_directory_iterator(Application::ContentDir() / "../src")) {
        // For a directory the empty name opens nothing, so the loop below reads no lines.
        std::ifstream source(file.is_regular_file() ? file.path() : "");
        for (std::string line; std::getline(source, line);) {
            if (line.find('"') == line.npos || line.starts_with("#include") || line.find("PREF") != line.npos) continue;
            const bool localises = line.find("L10n::") != line.npos;
            for (const std::string& key : MatchesIn(line, quoted)) {
                // On a line that names L10n:: each dotted word has to be a key, even in an unknown
                // area; elsewhere only those whose first part is a known area.
                if (key.ends_with(".yaml") || !(localises || areas.contains(key.substr(0, key.find('.'))))) continue;
                EXPECT_TRUE(keys.contains(key)) << key << " in " << file.path().filename();
            }
        }
    }
}

} // namespace
} // namespace pimlet
