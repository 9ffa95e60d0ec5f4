/*
 * Limits repeated log lines by keeping, for each sender, its first line, when that was written and
 * how many have followed. Write asks Admits, and WriteFirst then opens a new window. The held
 * count goes out through the regular sweep, the sender's next admitted line, Forget or the
 * destructor. Each log enters itself in a shared list, which is how the static sweep reaches it.
 */
#include "engine/base/refusal_log.h"

#include <algorithm>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<RefusalLog*>> s_logs;

} // namespace

RefusalLog::RefusalLog(LogLevel level) : m_level(level) {
    s_logs->push_back(this);
}

RefusalLog::~RefusalLog() {
    FlushAll();
    std::erase(*s_logs, this);
}

void RefusalLog::WriteDueCounts() {
    const double now = Clock::UnscaledTime();
    for (RefusalLog* log : *s_logs) log->WriteDue(now);
}

void RefusalLog::WriteDue(double now) {
    std::erase_if(m_senders, [&](const auto& entry) {
        const auto& [sender, window] = entry;
        if (now - window.start < WINDOW_SECONDS) return false;
        WriteCount(sender, window);
        return true;
    });
}

bool RefusalLog::Admits(const std::string& sender) {
    const double now = Clock::UnscaledTime();
    const auto found = m_senders.find(sender);
    if (found == m_senders.end()) return true;
    Window& window = found->second;
    if (now - window.start < WINDOW_SECONDS) {
        ++window.followed;
        return false;
    }
    // The window is over but no sweep has closed it yet, so its count must go out before
    // WriteFirst overwrites the entry.
    WriteCount(sender, window);
    return true;
}

void RefusalLog::WriteFirst(const std::string& sender, std::string line) {
    Log::Write(m_level, line);
    m_senders[sender] = {Clock::UnscaledTime(), 0, std::move(line)};
}

void RefusalLog::WriteCount(const std::string& sender, const Window& window) const {
    // A first line with no followers has already been written in full, so its window closes
    // silently.
    if (window.followed == 0) return;
    Log::Write(m_level, fmt::format("{} more like this from {} within {} s: {}", window.followed, sender,
                                    WINDOW_SECONDS, window.first));
}

void RefusalLog::Forget(const std::string& sender) {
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
