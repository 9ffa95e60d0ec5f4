// The rules that turn typed text into the body of a letter.
#pragma once

#include <string>
#include <string_view>

namespace pimlet::LetterText {

// The body that the server stores: without control and invisible characters, with single blank lines only, trimmed,
// and within the limits. Lines beyond the last are joined to it.
std::string SanitizeLetter(std::string_view text);

// Keeps a text that is being typed within the line limit. It only turns line breaks into spaces, so a caret stays put.
std::string LimitLetterLines(std::string text);

std::string OnOneLine(std::string_view body);

} // namespace pimlet::LetterText
