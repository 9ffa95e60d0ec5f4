// Fills the selector beside it with the languages, each under its own name, and switches to the one that is picked.
#pragma once

#include "core/localization/localized_component.h"

namespace pimlet {

class Selector;

class LanguageSelector : public LocalizedComponent {
private:
    void OnCreate() override;
    void Apply() override;

    Ref<Selector> m_selector;
};

} // namespace pimlet
