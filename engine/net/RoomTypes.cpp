/*
 * Turns connection states and disconnect causes into names for messages, and builds the connection
 * settings from environment variables laid over the built-in defaults. The region list is read
 * before the default region, because the default is checked against it.
 */
#include "engine/net/RoomTypes.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

const char* ToString(ClientState s) {
    switch (s) {
        case ClientState::Disconnected: return "Disconnected";
        case ClientState::Connecting: return "Connecting";
        case ClientState::ConnectedToMaster: return "ConnectedToMaster";
        case ClientState::Joining: return "Joining";
        case ClientState::Joined: return "Joined";
        case ClientState::Leaving: return "Leaving";
        case ClientState::Disconnecting: return "Disconnecting";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn about a
    // missing enumerator.
    return "?";
}

const char* ToString(DisconnectCause c) {
    switch (c) {
        case DisconnectCause::None: return "None";
        case DisconnectCause::DisconnectByClient: return "DisconnectByClient";
        case DisconnectCause::ServerUnreachable: return "ServerUnreachable";
        case DisconnectCause::ConnectionLost: return "ConnectionLost";
        case DisconnectCause::Timeout: return "Timeout";
        case DisconnectCause::GameVersionMismatch: return "GameVersionMismatch";
        case DisconnectCause::AppIdMismatch: return "AppIdMismatch";
        case DisconnectCause::ProtocolMismatch: return "ProtocolMismatch";
        case DisconnectCause::RefusedByServer: return "RefusedByServer";
        case DisconnectCause::NoServerConfigured: return "NoServerConfigured";
    }
    return "?";
}

RoomServiceSettings RoomServiceSettings::FromEnvironment() {
    RoomServiceSettings s;
    if (const char* regions = std::getenv("SWINGSHOT_ROOMS_REGIONS")) {
        // A given list replaces the built-in "local" entry instead of adding to it.
        s.regionAddresses.clear();
        std::string text = regions;
        size_t start = 0;
        // The <= lets an empty piece at the end be parsed too, so an empty variable or a trailing
        // comma throws.
        while (start <= text.size()) {
            size_t end = text.find(',', start);
            if (end == std::string::npos) end = text.size();
            const std::string item = text.substr(start, end - start);
            const size_t eq = item.find('=');
            // Splits at the first '=': "eu=h:1" gives "eu" and "h:1". Both sides must be
            // non-empty, but the address format is not checked here.
            if (eq == std::string::npos || eq == 0 || eq + 1 == item.size()) {
                throw std::invalid_argument("SWINGSHOT_ROOMS_REGIONS: expected code=host:port, got '" + item + "'");
            }
            s.regionAddresses[item.substr(0, eq)] = item.substr(eq + 1);
            start = end + 1;
        }
        // The map is sorted, so "us=a:1,eu=b:2" makes "eu" the default, not the first one listed.
        // The loop has added at least one entry or thrown.
        s.defaultRegion = s.regionAddresses.begin()->first;
    }
    if (const char* d = std::getenv("SWINGSHOT_ROOMS_DEFAULT_REGION")) {
        // Without a region list, only "local" passes.
        if (!s.regionAddresses.count(d)) {
            throw std::invalid_argument(std::string("SWINGSHOT_ROOMS_DEFAULT_REGION: no address for region '") + d +
                                        "'");
        }
        s.defaultRegion = d;
    }
    if (const char* a = std::getenv("SWINGSHOT_ROOMS_APP_ID")) s.appId = a;
    if (const char* v = std::getenv("SWINGSHOT_ROOMS_APP_VERSION")) s.appVersion = v;
    return s;
}

}  // namespace engine
