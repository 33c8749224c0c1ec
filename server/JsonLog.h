#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace rooms {

/// Severity of a log line.
enum class LogSeverity { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Structured log: one JSON object per line on stderr with "ts" (UTC, ISO 8601), "level", "event"
/// and the given fields. Never pass a resume token in `fields`.
class JsonLog {
public:
    /// Lines below this severity are dropped. Default Info.
    static void SetMinimum(LogSeverity level);
    /// Parses "debug", "info", "warning", "error"; false on anything else.
    static bool ParseLevel(std::string_view text, LogSeverity& out);
    static bool Enabled(LogSeverity level);
    static void Write(LogSeverity level, std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
    /// As Write, but at most kLimitedLinesPerSecond lines of one event per second: a flood of
    /// refusals must not flood the log. The next line written says how many were left out.
    static void WriteLimited(LogSeverity level, std::string_view event,
                             const nlohmann::json& fields = nlohmann::json::object());
    static constexpr int kLimitedLinesPerSecond = 10;
};

}  // namespace rooms
