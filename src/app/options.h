// Reads the command line, the config file and the environment.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/launch_options.h"

namespace pimlet {

// The program has nothing to run: it prints the text and exits. Help and the version exit with 0.
struct EarlyExit {
    int code = 0;
    std::string text;

    int Report() const;
};

// The arguments do not include the program's name. Makes the save folder when it is missing.
std::variant<LaunchOptions, EarlyExit> ParseOptions(std::vector<std::string> arguments);

} // namespace pimlet
