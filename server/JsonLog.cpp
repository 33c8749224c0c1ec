/*
 * Writes log events to stderr as single JSON lines, dropping those below a process-wide minimum
 * severity. WriteLimited sits in front of Write and keeps a count for each event name, separately
 * in each thread. Lines over the limit are only counted, and the next line let through carries
 * that count.
 */
#include "server/JsonLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <unordered_map>

namespace rooms {

namespace {
LogSeverity gMinimum = LogSeverity::Info;

/// One event's share of the log in the current second.
struct LimitState {
    int64_t second = 0;
    int written = 0;
    uint64_t suppressed = 0;
};

const char* Name(LogSeverity l) {
    switch (l) {
        case LogSeverity::Debug: return "debug";
        case LogSeverity::Info: return "info";
        case LogSeverity::Warning: return "warning";
        case LogSeverity::Error: return "error";
    }
    return "info";
}
}  // namespace

void JsonLog::SetMinimum(LogSeverity level) { gMinimum = level; }

// Matches the exact lowercase names that Name gives, and leaves `out` untouched on failure.
bool JsonLog::ParseLevel(std::string_view text, LogSeverity& out) {
    for (LogSeverity l : {LogSeverity::Debug, LogSeverity::Info, LogSeverity::Warning, LogSeverity::Error}) {
        if (text == Name(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

bool JsonLog::Enabled(LogSeverity level) { return level >= gMinimum; }

void JsonLog::Write(LogSeverity level, std::string_view event, const nlohmann::json& fields) {
    if (!Enabled(level)) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char ts[64];
    std::snprintf(ts, sizeof ts, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    // The ordered type keeps ts, level and event at the front; a field with one of those names
    // would replace its value.
    nlohmann::ordered_json line;
    line["ts"] = ts;
    line["level"] = Name(level);
    line["event"] = event;
    for (auto& [k, v] : fields.items()) line[k] = v;
    // With the replace handler, invalid UTF-8 in a field becomes a replacement character; the
    // default handler would throw from the logging call.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void JsonLog::WriteLimited(LogSeverity level, std::string_view event, const nlohmann::json& fields) {
    if (!Enabled(level)) return;
    // The server is single-threaded; the tests' in-process servers each run on one thread too.
    static thread_local std::unordered_map<std::string, LimitState> states;
    LimitState& st = states[std::string(event)];
    // The steady clock keeps wall-clock adjustments from disturbing the windows.
    const int64_t second = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
    if (second != st.second) {
        st.second = second;
        // Only the written count starts over; `suppressed` must survive into the new second to be
        // reported. With 25 calls in one second, 10 are written and 15 counted, and the first line
        // of a later second carries suppressed_before 15.
        st.written = 0;
    }
    if (st.written >= kLimitedLinesPerSecond) {
        st.suppressed += 1;
        return;
    }
    st.written += 1;
    if (st.suppressed == 0) {
        Write(level, event, fields);
        return;
    }
    // The caller's fields are const, so the count goes into a copy, made only when there is
    // something to report.
    nlohmann::json withCount = fields;
    withCount["suppressed_before"] = st.suppressed;
    st.suppressed = 0;
    Write(level, event, withCount);
}

}  // namespace rooms
