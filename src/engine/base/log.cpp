/*
 * Stamps log lines and hands each one, under a lock, either to standard output or to a sink that
 * replaces it. A sink gets the bare line with its level, and can call Stamped for the full text.
 */
#include "engine/base/log.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <mutex>

#include "engine/base/clock.h"

namespace pimlet {
namespace {

std::mutex s_mutex;
Log::Sink s_sink;

std::string_view Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

} // namespace

std::string Log::Stamped(LogLevel level, std::string_view line) {
    return fmt::format("[{}] {}{}", Clock::LocalNow().Format("yyyy-MM-dd HH:mm:ss"), Prefix(level), line);
}

void Log::Write(LogLevel level, std::string_view line) {
    // Held while the sink runs as well, so a sink must not log or redirect: the mutex is not
    // recursive.
    const std::scoped_lock lock(s_mutex);
    if (s_sink) return s_sink(level, line);
    const std::string text = Stamped(level, line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Log::Redirect(Sink sink) {
    const std::scoped_lock lock(s_mutex);
    s_sink = std::move(sink);
}

std::string Log::CallStack() {
    void* frames[16];
    const int count = backtrace(frames, std::size(frames));
    std::string stack;
    // Frame 0 is this function itself.
    for (int i = 1; i < count; ++i) {
        Dl_info place;
        if (!dladdr(frames[i], &place)) continue;
        const auto offset = static_cast<char*>(frames[i]) - static_cast<char*>(place.dli_fbase);
        // A frame holds the address to return to, just after the call. One byte less falls inside
        // the call, so addr2line names the right line.
        stack += fmt::format("    addr2line -Cfe {} {:#x}\n", place.dli_fname, offset - 1);
    }
    return stack;
}

} // namespace pimlet
