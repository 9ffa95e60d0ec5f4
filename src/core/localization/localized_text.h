// Keeps the object's label, or the first one below it, in the player's language. Content writes `localized: menu.play`.
#pragma once

#include "core/localization/localized_component.h"

namespace pimlet {

class ObjectBuilder;

class LocalizedText : public LocalizedComponent {
public:
    static void ReadShorthand(ObjectBuilder& builder, const Node& value);

    void Describe(Fields& fields) override;
    void SetReference(LocalizedString text);

private:
    void Apply() override;

    LocalizedString m_text;
};

} // namespace pimlet
