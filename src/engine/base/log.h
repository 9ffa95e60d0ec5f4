// The program's one log, written to standard output a line at a time. Safe from any thread.
// Lines start with their area in brackets: Log::Info("[Save] Loaded {}", path). Standard output gets the local time in
// front of each, and the level after it for warnings and errors.
#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace pimlet {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    static void Write(LogLevel level, std::string_view line);

    // The line as standard output gets it, without its line break: "[2026-01-01 12:01:00] error: [Save] ...".
    static std::string Stamped(LogLevel level, std::string_view line);

    // Sends lines to the sink in place of standard output. An empty sink restores it.
    static void Redirect(Sink sink);

    // The caller's stack, a frame to a line, for reports of programming errors.
    static std::string CallStack();
};

} // namespace pimlet
