// A small key cap on the corner of a button, which shows the key or the gamepad button that presses it.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Button;
class Label;

class MailKeyHint : public Component {
public:
    // Each is the names of input glyphs, with spaces between. A phone gets no hint.
    static void Attach(Button& button, std::string_view keyboard, std::string_view gamepad);

private:
    void OnUpdate() override;

    Ref<Button> m_button;
    Ref<Label> m_label;
    std::string m_keyboard, m_gamepad; // as markup
};

} // namespace pimlet
