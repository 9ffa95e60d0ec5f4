// Keeps the title and the description of the modal window beside it in the player's language.
#pragma once

#include "core/localization/localized_component.h"

namespace pimlet {

class LocalizedModalWindow : public LocalizedComponent {
public:
    void Describe(Fields& fields) override;

private:
    void Apply() override;

    LocalizedString m_title;
    LocalizedString m_description;
};

} // namespace pimlet
