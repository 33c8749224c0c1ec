#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Process-wide log. Lines go to stderr (at or above the minimum level) and to every capture.
/// Main thread only, like the rest of the engine.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }

    /// Lines below this level are not printed (captures still see them). Default Info.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    /// Sends lines to stdout instead of stderr (for tools that read a single stream).
    static void SetEchoToStderr(bool on);

    static const char* LevelName(LogLevel level);
};

/// Records every log line written while it lives; for tests that check exact log lines.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    /// True when some line contains `text`.
    bool Contains(std::string_view text) const;
    /// Number of lines at `level` or above.
    int CountAtLeast(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<Line> lines_;
};

}  // namespace engine
