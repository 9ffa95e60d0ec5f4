/*
 * Turns the stored arguments and a new tick rate into an argument list for execv, which returns
 * only on failure; that failure then leaves as an exception.
 */
#include "app/relaunch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "app/game.h"
#include "core/launch_options.h"
#include "engine/base/program_file.h"

namespace pimlet {

Relauncher::Relauncher(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
    ProgramFile::Path();
}

void Relauncher::Relaunch(int tickRate) const {
    const std::filesystem::path& program = ProgramFile::Path();
    std::vector<std::string> words = RestartCommandLine(m_arguments, tickRate);
    words.insert(words.begin(), program);

    // execv takes a null-terminated array of mutable pointers. These point into words, so words
    // must not change after this loop.
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    // execv discards this process's memory, and text still in stdio buffers would go with it.
    std::fflush(nullptr);
    // A stop that comes from here on waits for the new program, which ends in order.
    Game::HoldBackEndSignals();
    execv(program.c_str(), pointers.data());
    throw std::system_error(errno, std::generic_category(), "cannot restart " + program.string());
}

} // namespace pimlet
