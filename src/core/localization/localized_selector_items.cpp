/*
 * Translates the authored items in order, then lets SetTitles write them over the front of the
 * selector's list.
 */
#include "core/localization/localized_selector_items.h"

#include "engine/canvas/controls/selector.h"
#include "engine/content/fields.h"

namespace pimlet {

void SelectorLocalization::SetTitles(Selector& selector, std::span<const std::string> titles) {
    std::vector<std::string> items = selector.Items();
    // Grows the list but never shrinks it: 2 titles on 5 items replace the first 2 and leave 3,
    // while 5 titles on 2 items give 5.
    items.resize(std::max(items.size(), titles.size()));
    std::ranges::copy(titles, items.begin());
    selector.SetItems(std::move(items));
}

void LocalizedSelectorItems::Describe(Fields& fields) {
    fields("items", m_items);
}

void LocalizedSelectorItems::Apply() {
    auto* selector = Object().Get<Selector>();
    if (!selector) return;
    std::vector<std::string> titles;
    for (const LocalizedString& item : m_items) {
        const size_t index = titles.size();
        // The label at the same position is the fallback when the text is missing.
        titles.push_back(L10n::Get(item, index < selector->Items().size() ? selector->Items()[index] : ""));
    }
    SelectorLocalization::SetTitles(*selector, titles);
}

} // namespace pimlet
