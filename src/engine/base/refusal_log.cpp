#include "engine/base/refusal_log.h"

#include "engine/base/clock.h"

namespace pimlet {

bool RefusalLog::Admits(int sender) {
    const double now = Clock::UnscaledTime();
    const auto found = m_senders.find(sender);
    if (found == m_senders.end()) return true;
    Window& window = found->second;
    if (now - window.start < WINDOW_SECONDS) {
        ++window.followed;
        return false;
    }
    WriteCount(sender, window);
    return true;
}

void RefusalLog::WriteFirst(int sender, std::string line) {
    Log::Write(m_level, line);
    m_senders[sender] = {Clock::UnscaledTime(), 0, std::move(line)};
}

void RefusalLog::WriteCount(int sender, const Window& window) const {
    if (window.followed == 0) return;
    Log::Write(m_level, fmt::format("{} more like this from client {} within {} s: {}", window.followed, sender,
                                    WINDOW_SECONDS, window.first));
}

void RefusalLog::Forget(int sender) {
    const auto found = m_senders.find(sender);
    if (found == m_senders.end()) return;
    WriteCount(sender, found->second);
    m_senders.erase(found);
}

void RefusalLog::FlushAll() {
    for (const auto& [sender, window] : m_senders) WriteCount(sender, window);
    m_senders.clear();
}

} // namespace pimlet
