// The /prop command, which asks for a disguise after telling the player of any reason why it would be refused.
#pragma once

#include <string>

namespace pimlet {

struct PropCommand {
    static std::string Prop(const std::string& arguments);
};

} // namespace pimlet
