// A tutorial's text, in which "{Jump}" stands for the player's own keys for that action.
#pragma once

#include <optional>

#include "core/localization/l10n.h"
#include "engine/scene/component.h"

namespace pimlet {

class Label;

namespace InputGlyphs {

// The rich-text tag that shows a key or mouse button, if there is a picture of it.
std::optional<std::string> GetSpriteTag(std::string_view elementName);

} // namespace InputGlyphs

class TutorialNPCText : public Component {
public:
    static constexpr size_t MAX_KEYS_PER_ACTION = 2;

    // The action's own name when no key or mouse button (or, on a gamepad, no button) is bound to it.
    static std::string GetKeyName(std::string_view action, bool onGamepad = false);
    static std::string FillInKeys(std::string_view text, bool onGamepad = false);

    void Describe(Fields& fields) override;
    void Refresh();

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnUpdate() override;

    Ref<Label> m_label;
    std::string m_text;
    std::string m_mobileText;
    LocalizedString m_localizedText;
    LocalizedString m_localizedMobileText;
    bool m_showsGamepad = false;
};

} // namespace pimlet
