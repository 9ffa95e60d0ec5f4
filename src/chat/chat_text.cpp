#include "chat/chat_text.h"

#include "engine/base/text.h"

namespace pimlet {

bool ChatText::IsInvisibleChar(char32_t character) {
    const auto isWithin = [&](char32_t first, char32_t last) { return character >= first && character <= last; };
    return isWithin(0x200B, 0x200F) || isWithin(0x2028, 0x202E) || isWithin(0x2060, 0x2069) || character == 0xFEFF;
}

// A joiner between two pictographs stays, or a family of emoji would come apart into its members.
std::string ChatText::SanitizeMessage(std::string_view message) {
    std::string clean;
    const std::u32string characters = DecodeUtf8(message);
    char32_t lastKept = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t character = characters[i];
        const bool joinsEmoji =
            character == 0x200D && i + 1 < characters.size() && IsPictograph(characters[i + 1]) &&
            (IsPictograph(lastKept) || lastKept == 0xFE0F || (lastKept >= 0x1F3FB && lastKept <= 0x1F3FF));
        const bool isSeparator =
            !joinsEmoji && (IsWhiteSpace(character) || IsControl(character) || IsInvisibleChar(character));
        if (!isSeparator) lastKept = character;
        if (!isSeparator) {
            AppendCodePoint(clean, character);
        } else if (!clean.empty() && clean.back() != ' ') {
            clean += ' ';
        }
    }
    if (clean.ends_with(' ')) clean.pop_back();
    return clean;
}

std::string ChatText::SanitizeUserName(std::string_view userName) {
    std::string name = SanitizeMessage(userName);
    std::erase_if(name, [](char character) { return character == '<' || character == '>' || character == '\\'; });
    name = Trim(TruncateUtf16(name, MAX_USER_NAME_LENGTH));
    return name.empty() ? std::string(DEFAULT_USER_NAME) : name;
}

} // namespace pimlet
