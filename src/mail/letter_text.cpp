/*
 * Applies the same line limit in two ways. SanitizeLetter rebuilds the text from cleaned lines and
 * also limits its length, while LimitLetterLines only swaps characters in place and so keeps the
 * length. Both count a run of blank lines between text as one line.
 */
#include "mail/letter_text.h"

#include <algorithm>

#include "chat/chat_text.h"
#include "engine/base/text.h"
#include "mail/mail_limits.h"

namespace pimlet::LetterText {
namespace {

// Empty for a blank line.
std::string CleanLine(std::string_view line) {
    const std::u32string typed = DecodeUtf8(line);
    std::u32string characters;
    for (size_t i = 0; i < typed.size(); ++i) {
        // An emoji joiner is invisible too, but without it a combined emoji would fall apart into
        // its pieces.
        const bool invisible = IsControl(typed[i]) || ChatText::IsInvisibleChar(typed[i]);
        if (!invisible || ChatText::IsEmojiJoiner(typed, i)) characters += typed[i];
    }
    while (!characters.empty() && IsWhiteSpace(characters.back())) characters.pop_back();
    return EncodeUtf8(characters);
}

} // namespace

std::string SanitizeLetter(std::string_view text) {
    std::string body;
    int lineCount = 0;
    bool afterBlank = false;
    // The pair "\r\n" is replaced first; otherwise it would turn into two breaks and look like a
    // blank line.
    for (const std::string& typed : Split(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), '\n')) {
        const std::string line = CleanLine(typed);
        if (line.empty()) {
            afterBlank = true;
            continue;
        }
        // A blank line costs a line of its own. At 99 lines, a plain break still fits as the
        // 100th, but text after a blank would need 101 and is joined with a space.
        const int breaks = afterBlank ? 2 : 1;
        if (body.empty()) {
            lineCount = 1;
        } else if (lineCount + breaks > MailLimits::MAX_LETTER_LINES) {
            body += ' ';
        } else {
            body.append(breaks, '\n');
            lineCount += breaks;
        }
        body += line;
        afterBlank = false;
    }
    // Trimmed again because the cut may fall just behind a space or a break.
    return Trim(TruncateUtf16(Trim(body), MailLimits::MAX_LETTER_LENGTH));
}

std::string LimitLetterLines(std::string text) {
    int lineCount = 0;
    size_t gapStart = 0; // where the last line with text ended
    for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        if (IsBlank(std::string_view(text).substr(start, end - start))) continue;

        // The gap reaches from the end of the last text to this line: in "a\n\nb" it holds two
        // breaks, so b brings the count to 3. The count keeps growing past the limit, so all later
        // gaps are flattened too.
        const auto gapBegin = text.begin() + gapStart, gapEnd = text.begin() + start;
        lineCount += lineCount > 0 && std::count(gapBegin, gapEnd, '\n') > 1 ? 2 : 1;
        if (lineCount > MailLimits::MAX_LETTER_LINES) std::replace(gapBegin, gapEnd, '\n', ' ');
        gapStart = end;
    }
    return text;
}

std::string OnOneLine(std::string_view body) {
    return ReplaceAll(body, "\n", " ");
}

} // namespace pimlet::LetterText
