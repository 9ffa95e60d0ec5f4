// A question over the editor's screen, with two answers. Either closes it.
#pragma once

#include "decorator/kit/decorator_kit.h"

namespace pimlet {

class ConfirmWindow {
public:
    // The texts are keys of the editor's own.
    struct Question {
        std::string name;
        std::string_view message, yes, no;
        ButtonStyle yesStyle = ButtonStyle::Primary;
    };

    ConfirmWindow(SceneObject& root, const Question& question, DecoratorKit::Action onYes);
    ConfirmWindow(const ConfirmWindow&) = delete;

    bool IsShown() const { return m_layer->IsActiveSelf(); }
    void Show() { m_layer->SetActive(true); }
    // False when it was not shown.
    bool Close();

private:
    Ref<SceneObject> m_layer;
};

} // namespace pimlet
