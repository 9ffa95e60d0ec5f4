/*
 * Holds the process's one set of options, and rebuilds the command line for a restart.
 */
#include "core/launch_options.h"

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<LaunchOptions> s_current;

} // namespace

LaunchOptions& LaunchOptions::Current() {
    return *s_current;
}

std::vector<std::string> RestartCommandLine(const std::vector<std::string>& commandLine, int tickRate) {
    const std::string option = "--tick-rate";
    std::vector<std::string> words;
    for (size_t i = 0; i < commandLine.size(); ++i) {
        // Both spellings are dropped: "--tick-rate 30" loses two words, "--tick-rate=30" one. If
        // the option is the last word, the extra step just ends the loop.
        if (commandLine[i] == option) {
            ++i;
        } else if (!commandLine[i].starts_with(option + "=")) {
            words.push_back(commandLine[i]);
        }
    }
    words.push_back(option + "=" + std::to_string(tickRate));
    return words;
}

} // namespace pimlet
