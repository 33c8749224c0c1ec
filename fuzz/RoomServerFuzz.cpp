// Drives the room logic with three connections: each input line goes to the connection its first
// byte picks ('0'..'2', then the rest is the message; '!' closes it, '+' reopens it, '~' advances
// the clock). Whatever arrives, the server must not crash and its bookkeeping must stay sound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/JsonLog.h"
#include "server/RoomServer.h"

namespace {

struct NullOutbox : rooms::Outbox {
    void Send(rooms::SessionId, const std::shared_ptr<const std::string>& text) override {
        if (text->empty()) std::abort();
    }
    void Close(rooms::SessionId, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rooms::JsonLog::SetMinimum(rooms::LogSeverity::Error);
    static const char* kHello = R"({"t":"hello","version":1,"app":"swingshot","game":"1.0","nick":"f","region":""})";
    double now = 0;
    rooms::ServerConfig config;
    config.playerTtlMs = 1000;
    NullOutbox outbox;
    rooms::RoomServer server(config, outbox, [&now] { return now; });
    bool open[3] = {true, true, true};
    for (rooms::SessionId id = 1; id <= 3; ++id) {
        server.OnOpen(id);
        server.OnMessage(id, kHello);
    }
    rooms::SessionId next = 4;
    rooms::SessionId ids[3] = {1, 2, 3};
    std::string_view in(reinterpret_cast<const char*>(data), size);
    while (!in.empty()) {
        const size_t nl = in.find('\n');
        std::string_view line = in.substr(0, nl);
        in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
        if (line.size() < 2) continue;
        const int who = (static_cast<unsigned char>(line[0]) % 3);
        const char op = line[1];
        if (op == '!') {
            if (open[who]) server.OnClosed(ids[who]);
            open[who] = false;
        } else if (op == '+') {
            if (open[who]) server.OnClosed(ids[who]);
            ids[who] = next++;
            open[who] = true;
            server.OnOpen(ids[who]);
            server.OnMessage(ids[who], kHello);
        } else if (op == '~') {
            now += 0.6;
            server.Tick();
        } else if (open[who]) {
            server.OnMessage(ids[who], line.substr(1));
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (open[i]) server.OnClosed(ids[i]);
    }
    now += 100;
    server.Tick();
    if (server.connectionCount() != 0 || server.roomCount() != 0) std::abort();
    return 0;
}
