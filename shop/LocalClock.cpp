/*
 * Converts between calendar dates, wall-clock seconds and text, and provides the shop's adjustable
 * clock. Dates become a day count and then seconds, so periods can be worked out with plain
 * integer arithmetic and turned back into dates. Time zones enter only in ToLocal; the other
 * conversions treat every day as 86,400 seconds. ParseDate uses the round trip through seconds to
 * check its own result.
 */
#include "shop/LocalClock.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace swingshot {

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's civil algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Shifting negative years by 399 makes the division round down, which keeps yoe within 0 to
    // 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // For months after February the unsigned -3 wraps around, and adding m wraps it back to the
    // right value.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-03-01, era is 5 and doe is 0, giving 730485 - 719468 = 11017 days.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections remove the leap days before dividing by 365; the era's last day, 146096,
    // gives year 399 rather than 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 9 is December and 10 is January, whose calendar year is one
    // higher.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

constexpr const char* kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};
}  // namespace

// Plain division truncates towards zero: -1 / 3600 is 0, and the correction makes it -1. Exact
// quotients are left alone.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

long long WallSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400LL +
           t.hour * 3600LL + t.minute * 60LL + t.second;
}

LocalDateTime FromWallSeconds(long long seconds) {
    LocalDateTime t;
    const long long days = FloorDiv(seconds, 86400);
    // Flooring the days keeps the rest within 0 to 86399 even before 1970: -1 second is day -1
    // with 86399 left, 23:59:59.
    long long rest = seconds - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    t.minute = static_cast<int>(rest / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalDateTime ToLocal(std::chrono::system_clock::time_point when) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) throw std::runtime_error("the local clock cannot show this time");
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<LocalDateTime> ParseDate(const std::string& text) {
    char monthText[16] = {};
    int day = 0, year = 0;
    char tail = 0;
    // Exactly three fields must match. The last conversion succeeds only if something follows the
    // year, which raises the result to 4 and rejects the text.
    if (std::sscanf(text.c_str(), " %15[A-Za-z] %d , %d %c", monthText, &day, &year, &tail) != 3) return std::nullopt;
    std::string month(monthText);
    for (char& c : month) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int m = 0;
    for (int i = 0; i < 12; ++i) {
        const std::string name = kMonths[i];
        if (month == name || (month.size() == 3 && name.compare(0, 3, month) == 0)) m = i + 1;
    }
    if (m == 0 || day < 1 || year < 1) return std::nullopt;
    LocalDateTime t{year, m, day, 0, 0, 0};
    // A day past the month's end would roll into the next month.
    const LocalDateTime back = FromWallSeconds(WallSeconds(t));
    // "Feb 30, 2021" comes back as March 2, so it is refused.
    if (back.month != m || back.day != day) return std::nullopt;
    return t;
}

std::string FormatDateTime(const LocalDateTime& t) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.month, t.day, t.year, hour12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

void ShopClock::LoadOffsetFromEnvironment() {
    const char* text = std::getenv("SWINGSHOT_CLOCK_OFFSET");
    // An unset or empty variable leaves the offset as it was.
    if (!text || !*text) return;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Parsing must reach the end of the text: "-90" is accepted, "90s" throws.
    if (*end != '\0') throw std::invalid_argument(std::string("SWINGSHOT_CLOCK_OFFSET is not whole seconds: ") + text);
    offset = std::chrono::seconds(value);
}

LocalDateTime ShopClock::LocalNow() { return ToLocal(std::chrono::system_clock::now() + offset); }

}  // namespace swingshot
