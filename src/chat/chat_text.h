// The rules for text that players type. Client and server apply the same ones.
#pragma once

#include <string>
#include <string_view>

namespace pimlet {

struct ChatText {
    static constexpr int MAX_MESSAGE_LENGTH = 250;
    static constexpr int MAX_USER_NAME_LENGTH = 24;
    // What the banner at the top of the screen holds, in UTF-16 units.
    static constexpr int MAX_ANNOUNCEMENT_LENGTH = 200;
    static constexpr std::string_view DEFAULT_USER_NAME = "Pimlet";

    // Zero-width characters and those that change the direction of writing.
    static bool IsInvisibleChar(char32_t character);
    // A zero-width joiner inside an emoji sequence, such as a family or a rainbow flag, which must stay.
    static bool IsEmojiJoiner(std::u32string_view text, size_t index);

    // Turns each run of white space, control and invisible characters into one space, and trims both ends.
    static std::string SanitizeMessage(std::string_view message);

    // A name that is short, never empty and cannot carry markup.
    static std::string SanitizeUserName(std::string_view userName);
};

} // namespace pimlet
