// The base of a component that keeps something in the player's language. It applies its texts whenever it is enabled,
// and again when the language changes.
#pragma once

#include "core/localization/l10n.h"
#include "engine/scene/component.h"

namespace pimlet {

class LocalizedComponent : public Component {
protected:
    virtual void Apply() = 0;

    void OnEnable() override {
        L10n::LocaleChanged().Connect(this, &LocalizedComponent::Apply);
        Apply();
    }

    void OnDisable() override { L10n::LocaleChanged().Disconnect(this); }
};

} // namespace pimlet
