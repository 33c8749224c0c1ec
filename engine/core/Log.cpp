/*
 * Hands each message to the living captures, then prints it if its level is high enough. The
 * captures, the minimum level and the output stream are process-wide state without locks.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
LogLevel gMinimum = LogLevel::Info;
bool gToStderr = true;
std::vector<LogCapture*>& Captures() {
    // Built on first use, so a capture made during static initialisation finds the list ready.
    static std::vector<LogCapture*> captures;
    return captures;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(message)});
    if (level < gMinimum) return;
    std::FILE* out = gToStderr ? stderr : stdout;
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) { gMinimum = level; }
LogLevel Log::MinimumLevel() { return gMinimum; }
void Log::SetEchoToStderr(bool on) { gToStderr = on; }

LogCapture::LogCapture() { Captures().push_back(this); }
// Write follows these raw pointers, so a capture has to leave the list before its memory goes.
LogCapture::~LogCapture() { std::erase(Captures(), this); }

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::CountAtLeast(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level >= level; }));
}

}  // namespace engine
