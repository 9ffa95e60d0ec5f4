/*
 * Keeps the caret and the selection's anchor in step with the text as it changes. MoveTo holds the
 * caret inside the text, and every edit of the text ends there. Erase without a selection first
 * makes one up to the neighbour, so all removal runs through EraseSelection.
 */
#include "engine/canvas/text/text_editor.h"

#include "engine/base/text.h"
#include "engine/canvas/text/line_breaks.h"

namespace pimlet {
namespace {

bool IsContinuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

void TextEditor::SetText(std::string text) {
    m_text = std::move(text);
    MoveTo(m_caret);
}

// In "é", bytes 0 and 1, position 1 becomes 0. At the end the loop reads the string's terminating
// zero and stops.
void TextEditor::MoveTo(size_t position, bool selecting) {
    m_caret = std::min(position, m_text.size());
    while (m_caret > 0 && IsContinuation(m_text[m_caret])) --m_caret;
    if (!selecting) m_anchor = m_caret;
}

void TextEditor::SelectAll() {
    m_anchor = 0;
    m_caret = m_text.size();
}

// One cluster a reader takes as one character: a flag or a family of emoji is one step, and one deletion.
size_t TextEditor::Step(size_t position, int direction) const {
    return ClusterStep(m_text, position, direction);
}

size_t TextEditor::Neighbour(int direction, bool byWord) const {
    if (!byWord) return Step(m_caret, direction);
    size_t position = m_caret;
    for (bool inWord = false; Step(position, direction) != position; position = Step(position, direction)) {
        // The lower of the two positions is the crossed cluster's first byte in either direction.
        // In "one two", going back from 7 stops at 4, then 0; going forward from 0 stops at 3,
        // then 7.
        const char crossed = m_text[std::min(position, Step(position, direction))];
        const bool isSpace = crossed == ' ' || crossed == '\n';
        if (isSpace && inWord) break;
        inWord = !isSpace;
    }
    return position;
}

void TextEditor::Insert(std::string_view typed) {
    if (typed.empty()) return;
    EraseSelection();
    int length = Utf16Length(m_text);
    for (char32_t character : DecodeUtf8(typed)) {
        if (character == U'\t' || (character == U'\n' && !multiLine)) character = U' ';
        if (IsControl(character) && character != U'\n') continue;
        const std::string bytes = EncodeUtf8({&character, 1});
        // Stops instead of skipping, so no shorter character further on slips in after one that
        // did not fit.
        if (limit > 0 && length + Utf16Length(bytes) > limit) break;
        if (validator && !validator(m_text, m_caret, character)) continue;
        m_text.insert(m_caret, bytes);
        length += Utf16Length(bytes);
        MoveTo(m_caret + bytes.size());
    }
}

void TextEditor::Erase(int direction, bool byWord) {
    if (!HasSelection()) MoveTo(Neighbour(direction, byWord), true);
    EraseSelection();
}

void TextEditor::EraseSelection() {
    const size_t begin = SelectionBegin();
    m_text.erase(begin, SelectionEnd() - begin);
    MoveTo(begin);
}

} // namespace pimlet
