/*
 * Links a selector's index to a position in StringTables::LOCALES. A pick becomes a locale code
 * for L10n, and the current code becomes an index again whenever the component is enabled or the
 * language changes.
 */
#include "core/localization/language_selector.h"

#include "core/localization/string_tables.h"
#include "engine/canvas/controls/selector.h"

namespace pimlet {
namespace {

// In the order of StringTables::LOCALES, since only the index links the two. The assert compares
// their lengths, not their order.
constexpr std::string_view NATIVE_NAMES[] = {"English", "日本語", "Français", "Español", "Português (Brasil)"};
static_assert(std::size(NATIVE_NAMES) == std::size(StringTables::LOCALES));

} // namespace

void LanguageSelector::OnCreate() {
    m_selector = Object().Get<Selector>();
    m_selector->SetItems({std::begin(NATIVE_NAMES), std::end(NATIVE_NAMES)});
    m_selector->Changed.Connect(this, [](int index) {
        if (index >= 0 && index < std::ssize(StringTables::LOCALES)) L10n::SelectLocale(StringTables::LOCALES[index]);
    });
}

void LanguageSelector::Apply() {
    const auto selected = std::ranges::find(StringTables::LOCALES, L10n::LocaleCode());
    m_selector->SetIndex(static_cast<int>(selected - std::begin(StringTables::LOCALES)));
}

} // namespace pimlet
