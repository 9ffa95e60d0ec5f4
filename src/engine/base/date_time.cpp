/*
 * Converts between seconds since 1970 and calendar fields with timegm and gmtime_r, neither of
 * which applies the machine's time zone. Format builds on ToCalendar, and that on UnixSeconds.
 */
#include "engine/base/date_time.h"

#include <fmt/core.h>

#include <cmath>
#include <ctime>

#include "engine/base/text.h"

namespace pimlet {

DateTime DateTime::From(const Calendar& calendar) {
    std::tm parts{.tm_sec = calendar.second,
                  .tm_min = calendar.minute,
                  .tm_hour = calendar.hour,
                  .tm_mday = calendar.day,
                  .tm_mon = calendar.month - 1,
                  .tm_year = calendar.year - 1900};
    return FromUnixSeconds(timegm(&parts));
}

DateTime::Calendar DateTime::ToCalendar() const {
    const std::time_t whole = UnixSeconds();
    std::tm parts{};
    gmtime_r(&whole, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

int64_t DateTime::UnixSeconds() const {
    // Rounding down, not towards zero, keeps moments before 1970 in their own second: -0.5 becomes
    // -1, which is 23:59:59 of the day before.
    return std::llrint(std::floor(seconds));
}

std::string DateTime::Format(std::string_view pattern) const {
    const Calendar calendar = ToCalendar();
    const std::pair<std::string_view, int> fields[] = {{"yyyy", calendar.year}, {"MM", calendar.month},
                                                       {"dd", calendar.day},    {"HH", calendar.hour},
                                                       {"mm", calendar.minute}, {"ss", calendar.second}};
    std::string text(pattern);
    // The token's length is the width, so month 7 gives 07 for MM. The values hold no letters, so
    // no later token can match inside them.
    for (const auto& [token, value] : fields)
        text = ReplaceAll(text, token, fmt::format("{:0{}}", value, token.size()));
    return text;
}

} // namespace pimlet
