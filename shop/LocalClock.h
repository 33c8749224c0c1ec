#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace swingshot {

/// A date and time of day as the device's wall clock shows it, with no zone: the rotating
/// shop counts its periods on it, so a period ends at the same local time on every device and a
/// daylight-saving change does not move the change of offer.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

/// a / b rounded towards minus infinity (b > 0): whole periods before an epoch count negative.
long long FloorDiv(long long a, long long b);
/// Seconds from 1970-01-01 00:00:00 to `t` on the wall clock (every day 86,400 s).
long long WallSeconds(const LocalDateTime& t);
/// The wall-clock time `seconds` after 1970-01-01 00:00:00.
LocalDateTime FromWallSeconds(long long seconds);
/// `when` on the device's local clock (the TZ of the process).
LocalDateTime ToLocal(std::chrono::system_clock::time_point when);
/// A date such as "Jan 1, 2021" (English month name or its first three letters, day, year) at
/// midnight; none for text of another form or a day the month does not have.
std::optional<LocalDateTime> ParseDate(const std::string& text);
/// `t` in the default date-time text form, e.g. "1/2/2021 12:00:00 AM".
std::string FormatDateTime(const LocalDateTime& t);

/// The clock the shop reads: the system clock moved by `offset`. The environment variable
/// SWINGSHOT_CLOCK_OFFSET (seconds, may be negative) sets the offset at start, so a run can be
/// put just before or past a change of offer.
struct ShopClock {
    static inline std::chrono::seconds offset{0};
    /// Reads SWINGSHOT_CLOCK_OFFSET; throws std::invalid_argument when it is not a whole number.
    static void LoadOffsetFromEnvironment();
    /// Now on the local wall clock, offset included.
    static LocalDateTime LocalNow();
};

}  // namespace swingshot
