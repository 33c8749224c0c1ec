#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "server/JsonLog.h"
#include "server/WsServer.h"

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
    try {
        rooms::WsServer server(c);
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
