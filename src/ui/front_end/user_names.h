// What a player may type as a name, and the names that the game proposes.
#pragma once

#include <string>
#include <string_view>

namespace pimlet {

class UserNameInputValidator {
public:
    static constexpr int MAX_LENGTH = 16;

    // Whether the character may go in at the caret, which counts bytes.
    static bool Validate(std::string_view text, size_t caret, char32_t typed);
};

// One of the default names, and all but certainly not the one given.
std::string RandomUserName(std::string_view otherThan = {});

} // namespace pimlet
