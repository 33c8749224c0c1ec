/*
 * Turns environment variables and command-line arguments into a ServerConfig, driven by one table
 * of options. Each row names a flag, a variable and a help line, and carries a function that
 * parses the text, stores it and returns an error or an empty string. ParseServerConfig applies
 * the variables first and the arguments second, so a flag overrides its variable, and it stops at
 * the first error. ServerUsage prints the same table, so a new row is both parsed and documented.
 * Settings that are not given keep the defaults of ServerConfig.
 */
#include "server/ServerConfig.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "protocol/TextRules.h"

namespace rooms {

namespace {

// One row of the table. `apply` writes into the config it is handed, so a row keeps no state and
// can be applied twice, first for the variable and then for the flag; the later value replaces the
// earlier.
struct Option {
    const char* flag;
    const char* env;
    const char* help;
    std::function<std::string(const std::string&, ServerConfig&)> apply;  // returns an error or ""
};

// Accepts plain decimal within lo..hi, both ends included, and leaves `out` untouched on failure.
// from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused.
template <typename T>
std::string ParseNumber(const std::string& text, T lo, T hi, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // The failures share one message. For a uint16_t port, "70000" does not fit and sets `ec`, as
    // an empty string does; "80x" parses 80 but leaves `p` short of `end`; a number that fits its
    // type can still miss the range.
    if (ec != std::errc() || p != end || value < lo || value > hi) {
        return "'" + text + "' is not a number in " + std::to_string(lo) + ".." + std::to_string(hi);
    }
    out = value;
    return "";
}

// Takes whatever std::stod reads, so "2.5" and "1e3" both work, and writes `out` only on success.
std::string ParseDouble(const std::string& text, double lo, double hi, double& out) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // The negated test also refuses "nan", which stod accepts but which fails both
        // comparisons. Throwing here joins stod's own exceptions in the catch, so "40x", "abc" and
        // "1e999" get the same message.
        if (used != text.size() || !(v >= lo && v <= hi)) throw std::invalid_argument(text);
        out = v;
        return "";
    } catch (const std::exception&) {
        return "'" + text + "' is not a number in " + std::to_string(lo) + ".." + std::to_string(hi);
    }
}

// Built on the first call and not changed afterwards, so pointers to its rows stay valid. Row
// order is the order in which variables are applied and help is printed.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--bind", "SWINGSHOT_ROOMS_BIND", "address to listen on (default 127.0.0.1)",
         [](const std::string& v, ServerConfig& c) {
             // Text settings are stored before they are checked, here and in the rows below, so
             // after an error the config may hold the refused value.
             c.bindAddress = v;
             return v.empty() ? std::string("empty bind address") : std::string();
         }},
        {"--port", "SWINGSHOT_ROOMS_PORT", "TCP port, 0 for any free port (default 7350)",
         [](const std::string& v, ServerConfig& c) {
             return ParseNumber<uint16_t>(v, 0, 65535, c.port);
         }},
        {"--region", "SWINGSHOT_ROOMS_REGION", "region code reported to clients (default local)",
         [](const std::string& v, ServerConfig& c) {
             c.region = v;
             // The separate empty test refuses an empty code whatever IsValidRegion says of it.
             return protocol::IsValidRegion(v) && !v.empty() ? std::string() : "bad region code '" + v + "'";
         }},
        {"--app-id", "SWINGSHOT_ROOMS_APP_ID", "application id clients must present (default swingshot)",
         [](const std::string& v, ServerConfig& c) {
             c.appId = v;
             return protocol::IsValidIdent(v) ? std::string() : "bad application id '" + v + "'";
         }},
        {"--game-version", "SWINGSHOT_ROOMS_GAME_VERSION", "game version clients must present (default 1.0)",
         [](const std::string& v, ServerConfig& c) {
             c.gameVersion = v;
             return protocol::IsValidIdent(v) ? std::string() : "bad game version '" + v + "'";
         }},
        {"--max-connections", "SWINGSHOT_ROOMS_MAX_CONNECTIONS",
         "open connections at most (default: what the descriptor limit allows)",
         [](const std::string& v, ServerConfig& c) {
             // The range starts at 1, so the default 0, which derives the limit from the
             // descriptor limit, can only be had by leaving the option out.
             return ParseNumber<size_t>(v, 1, 1000000, c.maxConnections);
         }},
        {"--max-pending-upgrades", "SWINGSHOT_ROOMS_MAX_PENDING_UPGRADES",
         "connections still in their HTTP upgrade at most (default 1024)",
         [](const std::string& v, ServerConfig& c) {
             return ParseNumber<size_t>(v, 1, 1000000, c.maxPendingUpgrades);
         }},
        {"--max-rooms", "SWINGSHOT_ROOMS_MAX_ROOMS", "rooms at most (default 20000)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<size_t>(v, 1, 1000000, c.maxRooms); }},
        {"--rooms-per-minute", "SWINGSHOT_ROOMS_ROOMS_PER_MINUTE", "rooms one connection may create per minute (default 12)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<int>(v, 1, 100000, c.roomsPerMinute); }},
        {"--rooms-held", "SWINGSHOT_ROOMS_ROOMS_HELD", "rooms one connection's creations that may exist at once (default 4)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<int>(v, 1, 100000, c.roomsHeld); }},
        {"--max-message-bytes", "SWINGSHOT_ROOMS_MAX_MESSAGE_BYTES", "largest client message (default 4096)",
         [](const std::string& v, ServerConfig& c) {
             return ParseNumber<size_t>(v, 256, protocol::kMaxClientMessageBytes, c.maxMessageBytes);
         }},
        {"--rate-limit", "SWINGSHOT_ROOMS_RATE_LIMIT", "client messages per second (default 40)",
         [](const std::string& v, ServerConfig& c) { return ParseDouble(v, 1, 100000, c.rateLimit); }},
        {"--rate-burst", "SWINGSHOT_ROOMS_RATE_BURST", "burst of client messages above the rate (default 80)",
         [](const std::string& v, ServerConfig& c) { return ParseDouble(v, 1, 100000, c.rateBurst); }},
        {"--send-queue-bytes", "SWINGSHOT_ROOMS_SEND_QUEUE_BYTES", "outbound bytes queued per client (default 262144)",
         [](const std::string& v, ServerConfig& c) {
             return ParseNumber<size_t>(v, 4096, size_t(1) << 30, c.sendQueueBytes);
         }},
        {"--player-ttl-ms", "SWINGSHOT_ROOMS_PLAYER_TTL_MS", "how long a seat is kept for a rejoin (default 15000)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<int>(v, 0, 3600000, c.playerTtlMs); }},
        {"--heartbeat-timeout-ms", "SWINGSHOT_ROOMS_HEARTBEAT_TIMEOUT_MS", "silence before a connection is dropped (default 4000)",
         [](const std::string& v, ServerConfig& c) {
             return ParseNumber<int>(v, 200, 600000, c.heartbeatTimeoutMs);
         }},
        {"--hello-timeout-ms", "SWINGSHOT_ROOMS_HELLO_TIMEOUT_MS", "time to finish handshake and hello (default 3000)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<int>(v, 100, 600000, c.helloTimeoutMs); }},
        {"--redis", "SWINGSHOT_ROOMS_REDIS", "Redis of the region as host:port (default: none, a single server)",
         [](const std::string& v, ServerConfig& c) {
             c.redisAddress = v;
             // A colon anywhere is enough here; host and port are not parsed.
             return v.find(':') != std::string::npos ? std::string() : "bad Redis address '" + v + "' (host:port)";
         }},
        {"--node-id", "SWINGSHOT_ROOMS_NODE_ID", "this node's id in the region (default: its advertised address)",
         [](const std::string& v, ServerConfig& c) {
             c.nodeId = v;
             return protocol::IsValidIdent(v) ? std::string() : "bad node id '" + v + "'";
         }},
        {"--advertise", "SWINGSHOT_ROOMS_ADVERTISE", "host:port other nodes send clients to (default: bind:port)",
         [](const std::string& v, ServerConfig& c) {
             c.advertisedAddress = v;
             return v.find(':') != std::string::npos ? std::string() : "bad address '" + v + "' (host:port)";
         }},
        {"--region-secret-file", "SWINGSHOT_ROOMS_REGION_SECRET_FILE",
         "file holding the region's secret that signs redirect tickets (required with --redis)",
         [](const std::string& v, ServerConfig& c) {
             // Only the name is kept here. WsServer::Listen reads the file, and only when a Redis
             // address is set.
             c.regionSecretFile = v;
             return v.empty() ? std::string("empty secret file name") : std::string();
         }},
        {"--node-lease-ms", "SWINGSHOT_ROOMS_NODE_LEASE_MS", "a silent node's rooms leave the region after this (default 3000)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<int>(v, 300, 600000, c.nodeLeaseMs); }},
        {"--time-slice-us", "SWINGSHOT_ROOMS_TIME_SLICE_US",
         "scheduler time slice to ask for, 100..100000 (default: the kernel's; see README)",
         [](const std::string& v, ServerConfig& c) { return ParseNumber<int>(v, 100, 100000, c.timeSliceUs); }},
        {"--log-level", "SWINGSHOT_ROOMS_LOG_LEVEL", "debug, info, warning or error (default info)",
         [](const std::string& v, ServerConfig& c) {
             c.logLevel = v;
             // The match is exact and case-sensitive: "INFO" is refused.
             return (v == "debug" || v == "info" || v == "warning" || v == "error") ? std::string()
                                                                                    : "bad log level '" + v + "'";
         }},
    };
    return options;
}

}  // namespace

ServerConfigResult ParseServerConfig(const std::vector<std::string>& args,
                                     const std::function<const char*(const char*)>& getEnv) {
    ServerConfigResult r;
    for (const Option& o : Options()) {
        // A variable that is set but empty still goes through `apply`. A bad variable ends parsing
        // here, even if a flag would have replaced its value.
        if (const char* v = getEnv(o.env)) {
            const std::string err = o.apply(v, r.config);
            if (!err.empty()) {
                r.error = std::string(o.env) + ": " + err;
                return r;
            }
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Parsing goes on after a help flag, so `help` and `error` can both be set in the result.
        if (a == "--help" || a == "-h") {
            r.help = true;
            continue;
        }
        std::string flag = a, value;
        bool hasValue = false;
        // Splits at the first '=' only, so the value may contain more of them. "--port=8000" gives
        // "--port" and "8000"; "--port=" gives an empty value, which does not take the next
        // argument.
        if (auto eq = a.find('='); eq != std::string::npos) {
            flag = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        const Option* match = nullptr;
        for (const Option& o : Options()) {
            if (flag == o.flag) match = &o;
        }
        if (!match) {
            r.error = "unknown option '" + a + "'";
            return r;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                r.error = "option " + flag + " needs a value";
                return r;
            }
            // Advancing `i` keeps the loop from reading the value as a flag. The next argument is
            // taken whatever it looks like, even if it starts with dashes.
            value = args[++i];
        }
        const std::string err = match->apply(value, r.config);
        if (!err.empty()) {
            r.error = flag + ": " + err;
            return r;
        }
    }
    // Checked after both sources are merged, since the address may come from a variable and the
    // secret file from a flag, or the other way round.
    if (!r.config.redisAddress.empty() && r.config.regionSecretFile.empty()) {
        r.error = "--redis needs --region-secret-file (the region's shared secret for redirect tickets)";
    }
    return r;
}

// Each row prints as its flag with VALUE, then an indented line with the help text and the
// variable's name. The help flags are not in the table and so are not listed.
std::string ServerUsage() {
    std::string s =
        "usage: swingshot-rooms [options]\n"
        "The Swingshot realtime room server: WebSocket on /, plain HTTP /healthz and /metrics on the same port.\n\n";
    for (const Option& o : Options()) {
        s += "  " + std::string(o.flag) + " VALUE\n      " + o.help + " [env " + o.env + "]\n";
    }
    return s;
}

}  // namespace rooms
