// A moment on the calendar, as seconds since 1970. It does not know its zone: Clock::ToLocal shifts a UTC one.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace pimlet {

inline constexpr int SECONDS_PER_MINUTE = 60;
inline constexpr int SECONDS_PER_HOUR = 3600;
inline constexpr int SECONDS_PER_DAY = 86400;

struct DateTime {
    struct Calendar {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    };

    double seconds = 0;

    static DateTime From(const Calendar& calendar);
    static DateTime FromUnixSeconds(int64_t seconds) { return {static_cast<double>(seconds)}; }

    Calendar ToCalendar() const;
    int64_t UnixSeconds() const;

    // Replaces yyyy, MM, dd, HH, mm and ss in the pattern.
    std::string Format(std::string_view pattern) const;

    DateTime operator+(double offset) const { return {seconds + offset}; }
    double operator-(DateTime earlier) const { return seconds - earlier.seconds; }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the 0 in the generated comparison for a pointer.
    auto operator<=>(const DateTime&) const = default;
};

} // namespace pimlet
