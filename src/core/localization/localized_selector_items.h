// Keeps the items of the selector beside it in the player's language.
#pragma once

#include "core/localization/localized_component.h"

namespace pimlet {

class Selector;

struct SelectorLocalization {
    // Relabels the first items, and keeps the choice. A selector with fewer items than titles gets the rest too.
    static void SetTitles(Selector& selector, std::span<const std::string> titles);
};

class LocalizedSelectorItems : public LocalizedComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override { Apply(); }
    void Apply() override;

    std::vector<LocalizedString> m_items;
};

} // namespace pimlet
