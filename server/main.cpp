/*
 * Starts the room server process: it turns the command line and environment into a configuration,
 * sets the log threshold, optionally asks the kernel for a time slice, then binds the port and
 * serves until shutdown. A configuration error ends it with status 2, an exception while setting
 * up or serving with status 1, and help or a normal shutdown with 0.
 */
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "server/JsonLog.h"
#include "server/WsServer.h"

namespace {

/// The kernel's sched_attr (glibc has no wrapper for sched_setattr).
struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;
    uint64_t deadline;
    uint64_t period;
};

/// Asks for a time slice of `us` under the normal scheduling policy; a kernel without custom
/// slices refuses, and the server then runs on the default one, saying so.
void AskForTimeSlice(int us) {
    SchedAttr attr{};
    // The kernel reads this struct by offset and uses size to tell which layout it was given, so
    // the fields must keep their order and widths.
    attr.size = sizeof attr;
    // The kernel counts in nanoseconds: 3000 us becomes 3000000. The cast comes first so the
    // product is computed in 64 bits.
    attr.runtime = static_cast<uint64_t>(us) * 1000;
    if (::syscall(SYS_sched_setattr, 0, &attr, 0) != 0) {
        rooms::JsonLog::Write(rooms::LogSeverity::Warning, "time_slice_refused",
                              {{"time_slice_us", us}, {"error", std::strerror(errno)}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const rooms::ServerConfigResult parsed =
        rooms::ParseServerConfig(args, [](const char* name) { return std::getenv(name); });
    if (!parsed.error.empty()) {
        std::cerr << "swingshot-rooms: " << parsed.error << "\n\n" << rooms::ServerUsage();
        return 2;
    }
    if (parsed.help) {
        std::cout << rooms::ServerUsage();
        return 0;
    }
    const rooms::ServerConfig& c = parsed.config;
    rooms::LogSeverity level{};
    rooms::JsonLog::ParseLevel(c.logLevel, level);
    rooms::JsonLog::SetMinimum(level);
    if (c.timeSliceUs > 0) AskForTimeSlice(c.timeSliceUs);
    try {
        rooms::WsServer server(c);
        // Binding comes before the log line, which reports the port Listen() returned.
        const uint16_t port = server.Listen();
        rooms::JsonLog::Write(rooms::LogSeverity::Info, "listening",
                              {{"address", c.bindAddress},
                               {"port", port},
                               {"region", c.region},
                               {"game_version", c.gameVersion},
                               {"max_connections", server.connectionLimit()},
                               {"player_ttl_ms", c.playerTtlMs},
                               {"heartbeat_timeout_ms", c.heartbeatTimeoutMs}});
        server.Run(true);
    } catch (const std::exception& e) {
        rooms::JsonLog::Write(rooms::LogSeverity::Error, "fatal", {{"error", e.what()}});
        return 1;
    }
    return 0;
}
