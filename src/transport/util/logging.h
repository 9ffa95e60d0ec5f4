// The log of the utility types: a replaceable logger behind a service that filters by level. The protocol does not log,
// and the adapter writes to the game's log instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "transport/util/event.h"

namespace nerivo {

enum class LoggerLevel : uint8_t { Error = 1, Warning = 2, Information = 3, Disabled = 4 };

// The level to use in each kind of build.
struct LoggerSetting {
    LoggerLevel Editor = LoggerLevel::Information;
    LoggerLevel DevelopmentBuilds = LoggerLevel::Warning;
    LoggerLevel ReleaseBuilds = LoggerLevel::Error;

    static LoggerSetting LoggerServiceSetting;
};

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual LoggerSetting GetLoggerSetting() const = 0;
    virtual bool DisableUnconditionalDevelopmentStacktrace() const = 0;
    virtual void LogInformation(const std::string& message) = 0;
    virtual void LogWarning(const std::string& message) = 0;
    virtual void LogError(const std::string& message) = 0;
};

// Writes to standard output, errors with a stack trace.
class ConsoleLogger final : public ILogger {
public:
    LoggerSetting GetLoggerSetting() const override { return LoggerSetting::LoggerServiceSetting; }
    bool DisableUnconditionalDevelopmentStacktrace() const override { return true; }
    void LogInformation(const std::string& message) override;
    void LogWarning(const std::string& message) override;
    void LogError(const std::string& message) override;
};

// Starts with a ConsoleLogger. Logging with no logger installed throws.
class LoggingService {
public:
    static constexpr const char* LoggerIsNullMessage =
        "[LoggingService] is null. Use [LoggingService] to set a service.";

    // The level is worked out here, from the application state of this moment, and stays until the next call.
    static void UseLogger(std::shared_ptr<ILogger> logger);
    static Event<void(ILogger*)>& LoggerSet();

    static void LogInformation(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static bool DisableUnconditionalDevelopmentStacktrace();
};

std::string GetLogMessagePrefix(std::string_view methodName);
std::string GetLogMessagePrefix(const std::type_info& outerType, std::string_view methodName);
std::string GetLogMessagePrefix(const std::type_info& outerType, const std::type_info& innerType,
                                std::string_view methodName);

std::string AddStackTrace(const std::string& message);
std::string AddStackTraceIfDevelopment(const std::string& message);

// Logs with a prefix that names the operation and up to two types: Logger<Foo>::LogError("...", "Bar") writes
// "[Foo::Bar]: ...".
template <class... Types>
struct Logger {
    static void LogInformation(const std::string& message, std::string_view methodName) {
        LoggingService::LogInformation(GetLogMessagePrefix(typeid(Types)..., methodName) + message);
    }
    static void LogWarning(const std::string& message, std::string_view methodName) {
        LoggingService::LogWarning(GetLogMessagePrefix(typeid(Types)..., methodName) + message);
    }
    static void LogError(const std::string& message, std::string_view methodName) {
        LoggingService::LogError(GetLogMessagePrefix(typeid(Types)..., methodName) + message);
    }

    // For a type that is known only at run time.
    static void LogInformation(const std::type_info& type, const std::string& message, std::string_view methodName) {
        LoggingService::LogInformation(GetLogMessagePrefix(type, methodName) + message);
    }
    static void LogWarning(const std::type_info& type, const std::string& message, std::string_view methodName) {
        LoggingService::LogWarning(GetLogMessagePrefix(type, methodName) + message);
    }
    static void LogError(const std::type_info& type, const std::string& message, std::string_view methodName) {
        LoggingService::LogError(GetLogMessagePrefix(type, methodName) + message);
    }
};

} // namespace nerivo
