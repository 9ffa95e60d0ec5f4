#include "app/relaunch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace pimlet {

Relauncher::Relauncher(std::vector<std::string> arguments)
    : m_program(std::filesystem::read_symlink("/proc/self/exe")), m_arguments(std::move(arguments)) {}

void Relauncher::Relaunch(int tickRate) const {
    const std::string option = "--tick-rate";
    std::vector<std::string> words{m_program};
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        if (m_arguments[i] == option) {
            ++i;
        } else if (!m_arguments[i].starts_with(option + "=")) {
            words.push_back(m_arguments[i]);
        }
    }
    words.push_back(option + "=" + std::to_string(tickRate));

    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    std::fflush(nullptr);
    execv(m_program.c_str(), pointers.data());
    throw std::system_error(errno, std::generic_category(), "cannot restart " + m_program.string());
}

} // namespace pimlet
