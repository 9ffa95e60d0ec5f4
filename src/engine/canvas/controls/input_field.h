// A text that the player edits, on one line or many, with caret, selection, clipboard and input-method composition.
#pragma once

#include "engine/canvas/controls/control.h"
#include "engine/canvas/text/text_editor.h"

namespace pimlet {

class Scrollbar;
struct Keystroke;

class InputField : public Control {
public:
    // The field that takes typing, if any.
    static InputField* Focused();

    InputField();

    void Describe(Fields& fields) override;

    const std::string& Text() const { return m_editor.Text(); }
    // SetText fires Changed when the text differs; ShowText never does. Neither asks the validator.
    void SetText(std::string text);
    void ShowText(std::string text);
    void MoveCaretToEnd();

    // In UTF-16 units; 0 for none.
    void SetLimit(int limit) { m_editor.limit = limit; }
    // Enter then makes a new line, unless Control is held.
    void SetMultiLine(bool multiLine) { m_editor.multiLine = multiLine; }
    void SetValidator(TextEditor::Validator validator) { m_editor.validator = std::move(validator); }

    bool IsFocused() const { return Focused() == this; }
    // Selects the field and starts editing. The keys of the present frame are not typed.
    void Focus();
    void EndEditing();

    void Submit() override { Focus(); }
    bool IsSelectedByPointer() const override { return true; }

    Ref<Label> label, placeholder;
    Ref<Scrollbar> scrollbar; // for many lines; hidden while they all fit
    bool selectAllOnFocus = false;
    bool escapeRestores = false;
    Color caretColor = Color::White();
    Color selectionColor{0.86f, 0.45f, 0.2f, 0.45f};

    Signal<const std::string&> Changed;
    // Enter fires Submitted and then EditingEnded. Escape, or losing the selection, fires only the latter.
    Signal<const std::string&> Submitted, EditingEnded;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    void Type(const Keystroke& stroke);
    bool TryShortcut(const Keystroke& stroke);
    bool TryMoveCaret(const Keystroke& stroke);
    void PointAt(const PointerEvent& event, bool selecting);
    std::string_view Composition() const;
    void RefreshLabel();
    void Scroll();
    void Decorate();

    TextEditor m_editor;
    std::string m_textAtFocus;
    int64_t m_focusFrame = -1;
    double m_blinkStart = 0;
    bool m_followCaret = false;
    bool m_wasComposing = false;
};

} // namespace pimlet
