// The note at the top of the screen that says a letter has come. It takes no input, and goes by itself, or at once
// when the mail page opens under it.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class CanvasGroup;
class Label;

class MailToast : public Component {
public:
    static constexpr float TOAST_DURATION = 4;

    static MailToast& BuildToast(const Component& interfaceRoot);

    // Starts over if it is still showing. The text is the interface's under that key, in the player's language also
    // after a change of language.
    void Show(std::string key, std::string argument);

private:
    void OnUpdate() override;
    void ShowText();

    Ref<CanvasGroup> m_group;
    Ref<Label> m_text;
    std::string m_key, m_argument;
};

} // namespace pimlet
