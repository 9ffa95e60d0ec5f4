// Starts the dedicated server again in place of this process, which keeps its id, its log and its service manager.
#pragma once

#include <string>
#include <vector>

namespace pimlet {

class Relauncher {
public:
    // Notes the program's path at once, so that a file replaced in the meantime is the one that starts.
    explicit Relauncher(std::vector<std::string> arguments);

    // With the same arguments but for the tick rate. It only comes back by throwing.
    [[noreturn]] void Relaunch(int tickRate) const;

private:
    std::vector<std::string> m_arguments;
};

} // namespace pimlet
