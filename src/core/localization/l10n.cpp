/*
 * Keeps the locale selected for the whole process and looks texts up in its tables. Initialize or
 * SelectLocale has to run first: until then lookups give the caller's fallback or the key. Each
 * switch replaces the tables, raises the version and then tells the listeners, so a user of texts
 * can either listen or compare versions.
 */
#include "core/localization/l10n.h"

#include <algorithm>

#include "core/localization/string_tables.h"
#include "core/localization/system_locale_selector_skipping_opt_in.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/text/bidi.h"
#include "engine/content/node.h"
#include "engine/storage/preferences.h"

namespace pimlet {
namespace {

constexpr std::string_view LOCALE_PREFERENCE = "selected-locale";

struct Selection {
    std::string code{StringTables::ENGLISH};
    // Null until the first call of Use, which is what IsReady tests. The code alone cannot show
    // it, as it starts out as English.
    const StringTables* tables = nullptr;
    int version = 0;
    Signal<> changed;
};

ProcessWide<Selection> s_selection;

bool IsAvailable(std::string_view code) {
    return std::ranges::count(StringTables::LOCALES, code) > 0;
}

void Use(std::string_view code) {
    s_selection->code = code;
    s_selection->tables = &StringTables::Of(code);
    ++s_selection->version;
    // Comes last, so that listeners who fetch their texts again get the new locale.
    s_selection->changed();
}

std::optional<std::string_view> GetEntry(std::string_view table, std::string_view key) {
    if (!L10n::IsReady()) return std::nullopt;
    const auto text = s_selection->tables->Find(table, key);
    // An empty translation counts as missing and gives way to the English text.
    return text && !text->empty() ? text : StringTables::Of(StringTables::ENGLISH).Find(table, key);
}

// In one pass, so that braces inside an argument, which may be a player's name, stay as they are.
std::string FillIn(std::string_view text, std::span<const std::string> args) {
    std::string filled;
    while (!text.empty()) {
        const size_t close = text.starts_with('{') ? text.find('}') : text.npos;
        const auto index = close == text.npos ? std::nullopt : ParseNumber<size_t>(text.substr(1, close - 1));
        const bool placeholder = index && *index < args.size();
        // A name that runs right to left keeps its own way without turning the sentence round.
        filled += placeholder ? IsolateDirection(args[*index]) : text.substr(0, 1);
        text.remove_prefix(placeholder ? close + 1 : 1);
    }
    return filled;
}

} // namespace

void ReadValue(const Node& node, LocalizedString& value) {
    value = {};
    if (!node) return;
    const std::string_view text = node.Text();
    const size_t slash = text.find('/');
    value.Table = slash == text.npos ? L10n::UI : text.substr(0, slash);
    // Without a slash, npos + 1 wraps round to 0 and the whole text is the key. "menu/title" gives
    // the table menu and the key title.
    value.Key = text.substr(slash + 1);
    if (!StringTables::Of(StringTables::ENGLISH).Find(value.Table, value.Key)) {
        node.Fail(fmt::format("the table {} has no text '{}'", value.Table, value.Key));
    }
}

void L10n::Initialize() {
    const auto remembered = Preferences::Get(LOCALE_PREFERENCE, std::string());
    if (IsAvailable(remembered)) return Use(remembered);
    // The locale found here is not stored as a preference, so the system's choice is looked up
    // again at the next start.
    Use(SystemLocaleSelectorSkippingOptIn::GetStartupLocale(StringTables::LOCALES).value_or(StringTables::ENGLISH));
}

std::string L10n::Get(std::string_view table, std::string_view key, std::optional<std::string_view> fallback) {
    return std::string(GetEntry(table, key).value_or(fallback.value_or(key)));
}

std::string L10n::Get(const LocalizedString& reference, std::string_view fallback) {
    // Asks only the selected tables, without the turn to English in GetEntry: a text missing there
    // gives the fallback.
    const auto text = IsReady() ? s_selection->tables->Find(reference.Table, reference.Key) : std::nullopt;
    return text ? FillIn(*text, reference.Arguments) : std::string(fallback);
}

std::string L10n::FormatList(std::string_view table, std::string_view key, std::span<const std::string> args) {
    const auto text = GetEntry(table, key);
    // Unlike Get with a table and a key, this fills in the placeholders.
    return text ? FillIn(*text, args) : std::string(key);
}

bool L10n::IsReady() {
    return s_selection->tables != nullptr;
}
std::string L10n::LocaleCode() {
    return s_selection->code;
}

void L10n::SelectLocale(std::string_view code) {
    // Before the first Use the code already says English, so without the IsReady test choosing
    // English then would do nothing.
    if (!IsAvailable(code) || (IsReady() && code == s_selection->code)) return;
    Preferences::Set(LOCALE_PREFERENCE, code);
    Use(code);
}

int L10n::Version() {
    return s_selection->version;
}
Signal<>& L10n::LocaleChanged() {
    return s_selection->changed;
}

} // namespace pimlet
