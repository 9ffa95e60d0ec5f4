// The text of an input field with its caret and selection, and the rules for changing it. Positions are byte offsets
// that never fall inside a character; the caret steps, and Backspace and Delete erase, a cluster at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pimlet {

class TextEditor {
public:
    // Whether a typed or pasted character may go in at the caret.
    using Validator = std::function<bool(std::string_view text, size_t caret, char32_t character)>;

    const std::string& Text() const { return m_text; }
    size_t Caret() const { return m_caret; }
    size_t SelectionBegin() const { return std::min(m_caret, m_anchor); }
    size_t SelectionEnd() const { return std::max(m_caret, m_anchor); }
    bool HasSelection() const { return m_caret != m_anchor; }
    std::string Selection() const { return m_text.substr(SelectionBegin(), SelectionEnd() - SelectionBegin()); }

    // Passes by the validator and the limit.
    void SetText(std::string text);
    void MoveTo(size_t position, bool selecting = false);
    void SelectAll();

    // The position one cluster or one word from the caret; `direction` is -1 or 1.
    size_t Neighbour(int direction, bool byWord) const;

    void Insert(std::string_view typed);
    // Removes the selection, or else what lies between the caret and its neighbour.
    void Erase(int direction, bool byWord = false);

    int limit = 0; // in UTF-16 units; 0 for none
    bool multiLine = false;
    Validator validator;

private:
    size_t Step(size_t position, int direction) const;
    void EraseSelection();

    std::string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
};

} // namespace pimlet
