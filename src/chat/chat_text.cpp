#include "chat/chat_text.h"

#include "engine/base/text.h"

namespace pimlet {

bool ChatText::IsInvisibleChar(char32_t character) {
    const auto isWithin = [&](char32_t first, char32_t last) { return character >= first && character <= last; };
    return isWithin(0x200B, 0x200F) || isWithin(0x2028, 0x202E) || isWithin(0x2060, 0x2069) || character == 0xFEFF;
}

bool ChatText::IsEmojiJoiner(std::u32string_view text, size_t index) {
    if (text[index] != 0x200D || index == 0 || index + 1 >= text.size() || !IsPictograph(text[index + 1])) return false;
    const char32_t before = text[index - 1]; // a pictograph, or its presentation selector or skin tone
    return IsPictograph(before) || before == 0xFE0F || (before >= 0x1F3FB && before <= 0x1F3FF);
}

// A joiner inside an emoji sequence stays, or a family of emoji would come apart into its members.
std::string ChatText::SanitizeMessage(std::string_view message) {
    std::string clean;
    const std::u32string characters = DecodeUtf8(message);
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t character = characters[i];
        const bool isSeparator = !IsEmojiJoiner(characters, i) &&
                                 (IsWhiteSpace(character) || IsControl(character) || IsInvisibleChar(character));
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
