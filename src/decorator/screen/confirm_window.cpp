/*
 * Builds a yes-or-no question as a dimming layer with a panel on it, then shows or hides the whole
 * by switching that layer on and off.
 */
#include "decorator/screen/confirm_window.h"

#include "decorator/screen/screen_parts.h"

namespace pimlet {

ConfirmWindow::ConfirmWindow(SceneObject& root, const Question& question, DecoratorKit::Action onYes) {
    m_layer = &Image::Create(root, question.name, Color::Black().WithAlpha(0.55f)).Object();
    SceneObject& panel = DecoratorKit::CreatePanel(*m_layer, "Panel", Vec2{0.5f}, Vec2{0.5f}, {}, {760, 300}).Object();

    Label& message = DecoratorKit::CreateText(panel, "Message", 30, Align::Center, EditorText(question.message));
    message.style.minSize = 20;
    message.GetWidget().Stretch(Insets::All(24), {0, 0.4f});

    SceneObject& buttons = Widget::Create(panel, "Buttons").Stretch(Insets::All(24), {0, 0}, {1, 0.38f}).Object();
    StackLayout& row = StackLayout::AddRow(buttons, 20);
    row.expandWidth = row.expandHeight = true;
    // The window closes before onYes runs, so the action finds the question already gone.
    DecoratorKit::CreateButton(buttons, EditorText(question.yes), question.yesStyle, [this, onYes] {
        Close();
        onYes();
    });
    DecoratorKit::CreateButton(buttons, EditorText(question.no), ButtonStyle::Normal, [this] { Close(); });
    // Keeps the new window hidden until Show is called.
    Close();
}

// Reports the state from before the call, so callers can chain closes with || and stop at the
// first that was open.
bool ConfirmWindow::Close() {
    const bool wasShown = IsShown();
    m_layer->SetActive(false);
    return wasShown;
}

} // namespace pimlet
