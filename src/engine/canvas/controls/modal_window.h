// A window that covers the screen until one of its buttons is pressed. Author it inactive.
#pragma once

#include "engine/canvas/controls/button.h"
#include "engine/scene/tween.h"

namespace pimlet {

class ModalWindow : public CanvasPart {
public:
    // Whether any is open, or closed in this frame, so that the keys it takes are not for the page below.
    static bool IsAnyOpen();

    void Describe(Fields& fields) override;

    void SetTitle(std::string text);
    void SetDescription(std::string text);

    bool IsOpen() const { return m_open; }
    void Open();
    void Close();

    Ref<Label> title, description;
    // Either closes the window. "UICancel" counts as the cancel button, shown or not.
    Ref<Button> confirmButton, cancelButton;

    Signal<> Confirmed, Cancelled;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void SetOpen(bool open);
    void Answer(const Signal<>& answer);

    Ref<SceneObject> m_panel;
    Ref<Control> m_selectedBefore;
    Tween m_animation;
    bool m_open = false;
};

} // namespace pimlet
