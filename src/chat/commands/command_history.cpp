/*
 * Keeps sent commands newest first and without repeats, while an index walks over them and DRAFT
 * stands for the unsent text.
 */
#include "chat/commands/command_history.h"

#include <algorithm>

#include "engine/base/text.h"

namespace pimlet {

// The line must not be empty, since substr(1) would throw.
void CommandHistory::RememberCommand(const std::string& line) {
    StopBrowsing();
    // A prefix test also catches the slip of leaving out the space before the password.
    if (ToLower(Trim(line.substr(1))).starts_with("login")) return;

    std::erase(m_commandHistory, line);
    m_commandHistory.insert(m_commandHistory.begin(), line);
    if (std::ssize(m_commandHistory) > MAX_COMMAND_HISTORY) m_commandHistory.pop_back();
}

std::optional<std::string> CommandHistory::RecallCommand(int step, const std::string& currentText) {
    // With two lines kept the index stays within -1 and 1, so a step past either end changes
    // nothing.
    const int index = std::clamp(m_commandHistoryIndex + step, DRAFT, static_cast<int>(m_commandHistory.size()) - 1);
    if (index == m_commandHistoryIndex) return std::nullopt;
    if (m_commandHistoryIndex == DRAFT) m_draft = currentText;
    m_commandHistoryIndex = index;
    return index == DRAFT ? m_draft : m_commandHistory[index];
}

} // namespace pimlet
