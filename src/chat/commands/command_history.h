// The slash-commands that the player has sent, for recalling with the arrow keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pimlet {

class CommandHistory {
public:
    static constexpr int MAX_COMMAND_HISTORY = 30;

    // A login line is never kept, since it holds a password.
    void RememberCommand(const std::string& line);

    // Steps to an older line (1) or a newer one (-1), and gives what the field should show. Empty at either end.
    // Whatever was being typed comes back below the newest line.
    std::optional<std::string> RecallCommand(int step, const std::string& currentText);
    void StopBrowsing() { m_commandHistoryIndex = DRAFT; }

private:
    static constexpr int DRAFT = -1;

    // Newest first.
    std::vector<std::string> m_commandHistory;
    int m_commandHistoryIndex = DRAFT;
    std::string m_draft;
};

} // namespace pimlet
