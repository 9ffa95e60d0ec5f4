/*
 * Filters log lines by level and passes them to the installed logger, by default one that writes
 * to standard output. A single service, made on first use, holds the logger together with its
 * level under a mutex. Logging copies that pair out and calls the logger after the lock is gone;
 * replacing the logger swaps the pair and then raises an event. The stack trace helper for
 * development builds asks the same service whether traces are wanted.
 */
#include "transport/util/logging.h"

#include <execinfo.h>
#include <fmt/core.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "transport/util/application_state.h"
#include "transport/util/type_name.h"

namespace nerivo {
namespace {

// Without a logger or an installed application state, nothing passes. The editor is tested first,
// so its setting wins even in a development build.
LoggerLevel GetLoggerLevel(const ILogger* logger) {
    const auto application = ApplicationStateService::Installed();
    if (!logger || !application) return LoggerLevel::Disabled;
    const LoggerSetting setting = logger->GetLoggerSetting();
    if (application->IsEditor()) return setting.Editor;
    return application->IsDevelopment() ? setting.DevelopmentBuilds : setting.ReleaseBuilds;
}

struct Sink {
    std::shared_ptr<ILogger> logger;
    LoggerLevel level;

    explicit Sink(std::shared_ptr<ILogger> installed)
        : logger(std::move(installed)), level(GetLoggerLevel(logger.get())) {}
    // A higher level lets more through: Warning (2) passes errors (1) but not Information (3).
    // Disabled is 4, so the comparison alone would pass everything.
    bool Passes(LoggerLevel line) const { return level != LoggerLevel::Disabled && level >= line; }
};

struct Service {
    std::mutex mutex;
    // The default logger's level comes from the application state at the first use of the service.
    Sink sink{std::make_shared<ConsoleLogger>()};
    Event<void(ILogger*)> loggerSet;
};

Service& TheService() {
    static Service service;
    return service;
}

// Returns a copy, so the logger stays alive during the call even if another thread replaces it.
// The mutex must be free by then: ConsoleLogger comes back here through AddStackTraceIfDevelopment
// and would deadlock.
Sink RequireSink() {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    if (!service.sink.logger) throw std::runtime_error(LoggingService::LoggerIsNullMessage);
    return service.sink;
}

void WriteLine(std::string_view level, const std::string& text) {
    std::fputs(fmt::format("{} :: {}\n", level, text).c_str(), stdout);
}

} // namespace

LoggerSetting LoggerSetting::LoggerServiceSetting{.DevelopmentBuilds = LoggerLevel::Information};

void ConsoleLogger::LogInformation(const std::string& message) {
    WriteLine("Information", AddStackTraceIfDevelopment(message));
}

void ConsoleLogger::LogWarning(const std::string& message) {
    WriteLine("Warning", AddStackTraceIfDevelopment(message));
}

void ConsoleLogger::LogError(const std::string& message) {
    WriteLine("Error", AddStackTrace(message));
}

void LoggingService::UseLogger(std::shared_ptr<ILogger> logger) {
    Service& service = TheService();
    Sink sink(logger);
    {
        std::lock_guard lock(service.mutex);
        // The local now holds the old logger, so if this was its last owner, its destructor runs
        // after the lock is released.
        std::swap(service.sink, sink);
    }
    service.loggerSet.Raise(logger.get());
}

Event<void(ILogger*)>& LoggingService::LoggerSet() {
    return TheService().loggerSet;
}

void LoggingService::LogInformation(const std::string& message) {
    if (const Sink sink = RequireSink(); sink.Passes(LoggerLevel::Information)) sink.logger->LogInformation(message);
}

void LoggingService::LogWarning(const std::string& message) {
    if (const Sink sink = RequireSink(); sink.Passes(LoggerLevel::Warning)) sink.logger->LogWarning(message);
}

void LoggingService::LogError(const std::string& message) {
    if (const Sink sink = RequireSink(); sink.Passes(LoggerLevel::Error)) sink.logger->LogError(message);
}

bool LoggingService::DisableUnconditionalDevelopmentStacktrace() {
    return RequireSink().logger->DisableUnconditionalDevelopmentStacktrace();
}

std::string GetLogMessagePrefix(std::string_view methodName) {
    return fmt::format("[{}]: ", methodName);
}

std::string GetLogMessagePrefix(const std::type_info& outerType, std::string_view methodName) {
    return fmt::format("[{}::{}]: ", ShortTypeName(outerType), methodName);
}

std::string GetLogMessagePrefix(const std::type_info& outerType, const std::type_info& innerType,
                                std::string_view methodName) {
    return fmt::format("[{}<{}>::{}]: ", ShortTypeName(outerType), ShortTypeName(innerType), methodName);
}

std::string AddStackTrace(const std::string& message) {
    std::array<void*, 32> frames;
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    char** names = backtrace_symbols(frames.data(), count);
    std::string trace;
    for (int i = 0; names && i < count; ++i) trace += fmt::format("\n   at {}", names[i]);
    // All the names share one allocation, so one free is enough. On failure it is null and the
    // trace stays empty.
    std::free(names);
    return fmt::format("{}: {}", message, trace);
}

// The service is asked only in a development build, so elsewhere a null logger cannot make this
// throw.
std::string AddStackTraceIfDevelopment(const std::string& message) {
    const bool wanted =
        ApplicationState::IsDevelopmentBuild() && !LoggingService::DisableUnconditionalDevelopmentStacktrace();
    return wanted ? AddStackTrace(message) : message;
}

} // namespace nerivo
