// swingshot-probe: a command-line room client built on the engine's network client. It connects,
// joins a random or a named room, waits until the room holds the wanted number of players, sends
// one remote call to the others and waits for theirs. Prints one JSON line per event on stdout.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/RoomServiceListener.h"
#include "engine/netclient/NetworkRoomService.h"
#include "engine/netclient/WsClient.h"

namespace {

struct Options {
    std::string region;
    std::string nickname = "probe";
    std::string room;  // empty: random matchmaking
    std::string gameVersion = "1.0";
    int players = 2;
    double timeoutSeconds = 20;
    bool stayAfterMeeting = false;
};

// Takes the fields by value so the event name can be added without touching the caller's object.
// std::endl flushes each line, so a program reading the output through a pipe sees an event as
// soon as it happens.
void Print(const std::string& event, nlohmann::json fields = nlohmann::json::object()) {
    fields["event"] = event;
    std::cout << fields.dump() << std::endl;
}

// Both the registration in main and the call in CheckFull use this id; probes that are to meet
// must agree on it.
constexpr int32_t kProbeObject = 1;

// Callbacks carry the probe forward: connected leads to a join, a join or a new arrival leads to
// CheckFull, and a full room leads to the greeting. The outcome is kept in three flags, which main
// reads between polls through met() and failed(). The service and the options are held by
// reference and must outlive the probe.
class Probe : public engine::RoomServiceListener, public engine::NetworkObjectHandler {
public:
    Probe(engine::NetworkRoomService& s, const Options& o) : service_(s), options_(o) {}

    void OnConnectedToMaster() override {
        Print("connected_to_master", {{"region", service_.CurrentRegion()}});
        // The second value is true only when no room was named, so a room created by name stays
        // out of random matchmaking.
        const engine::RoomOptions ro{options_.players, options_.room.empty()};
        if (options_.room.empty()) {
            service_.JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, ro);
        } else {
            service_.JoinOrCreateRoom(options_.room, ro);
        }
    }
    void OnDisconnected(engine::DisconnectCause cause) override {
        Print("disconnected", {{"cause", engine::ToString(cause)}});
        // Ends main's waiting loop; the probe does not try to reconnect.
        failed_ = true;
    }
    void OnCreatedRoom() override { Print("created_room"); }
    void OnJoinedRoom() override {
        service_.SetLocalPlayerProperties({{"skinIndex", int32_t{0}}, {"playerID", options_.nickname}, {"numTrophies", int32_t{1}}});
        Print("joined_room", {{"room", service_.CurrentRoom()->name},
                              {"actor", service_.LocalPlayer().actorNumber},
                              {"players", service_.CurrentRoom()->PlayerCount()}});
        // The player whose arrival fills the room learns it here, those already inside in
        // OnPlayerEnteredRoom. With two players, the first to join counts 1 and waits, and the
        // second counts 2 and greets at once.
        CheckFull();
    }
    void OnJoinRandomFailed(int code, const std::string& m) override { Fail("join_random_failed", code, m); }
    void OnJoinRoomFailed(int code, const std::string& m) override { Fail("join_room_failed", code, m); }
    void OnCreateRoomFailed(int code, const std::string& m) override { Fail("create_room_failed", code, m); }
    void OnPlayerEnteredRoom(const engine::RoomPlayer& p) override {
        Print("player_entered", {{"actor", p.actorNumber}, {"nickname", p.nickname}});
        CheckFull();
    }
    void OnPlayerLeftRoom(const engine::RoomPlayer& p) override {
        Print("player_left", {{"actor", p.actorNumber}, {"nickname", p.nickname}});
    }
    void OnRemoteCall(const std::string& method, const std::vector<engine::NetValue>& args, int sender) override {
        // Null when the call has no arguments or the first is not a string; the event then carries
        // an empty text.
        const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        Print("remote_call", {{"method", method}, {"sender", sender}, {"text", text ? *text : ""}});
        if (method == "Greet") greeted_ = true;
    }

    // Needs both directions: the probe's own greeting was sent and at least one Greet came in. In
    // a room of more than two, the first one received is enough.
    bool met() const { return sentGreeting_ && greeted_; }
    bool failed() const { return failed_; }

private:
    void Fail(const char* what, int code, const std::string& message) {
        Print(what, {{"code", code}, {"message", message}});
        failed_ = true;
    }
    void CheckFull() {
        const engine::Room* room = service_.CurrentRoom();
        // The flag keeps later arrivals from triggering a second greeting.
        if (!room || sentGreeting_ || room->PlayerCount() < options_.players) return;
        Print("room_full", {{"room", room->name}, {"players", room->PlayerCount()}, {"host", room->hostActor}});
        // The flag takes the result of the call, so a send that reports false leaves it clear and
        // the next player to enter causes another attempt.
        sentGreeting_ = service_.RemoteCall(kProbeObject, "Greet", engine::RpcTarget::Others,
                                            {std::string("hello from ") + options_.nickname});
    }

    engine::NetworkRoomService& service_;
    const Options& options_;
    bool sentGreeting_ = false;
    bool greeted_ = false;
    bool failed_ = false;
};

const char* kUsage =
    "usage: swingshot-probe [--region CODE] [--room NAME] [--players N] [--nickname NAME]\n"
    "                       [--game-version V] [--timeout SECONDS] [--stay]\n"
    "Connects to the room server of the region (SWINGSHOT_ROOMS_REGIONS, default local=127.0.0.1:7350),\n"
    "joins a random room (or the named one, invisible), waits for N players, exchanges one remote call.\n"
    "Exit status 0 when the players met, 1 otherwise. --stay keeps the probe in the room afterwards.\n";

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the option to its value, so the loop does not read the value as an option.
        // Since a was bound before the step, messages still name the option. A missing value ends
        // the process with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "swingshot-probe: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return args[++i];
        };
        // std::stoi and std::stod throw on text that does not start with a number or is out of
        // range, which ends up in the handler below.
        try {
            if (a == "--region") o.region = value();
            else if (a == "--room") o.room = value();
            else if (a == "--players") o.players = std::stoi(value());
            else if (a == "--nickname") o.nickname = value();
            else if (a == "--game-version") o.gameVersion = value();
            else if (a == "--timeout") o.timeoutSeconds = std::stod(value());
            else if (a == "--stay") o.stayAfterMeeting = true;
            else if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else {
                std::cerr << "swingshot-probe: unknown option '" << a << "'\n" << kUsage;
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "swingshot-probe: bad value for " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (o.players < 1 || o.players > 16) {
        std::cerr << "swingshot-probe: --players must be 1 to 16\n";
        return 2;
    }
    engine::RoomServiceSettings settings;
    try {
        settings = engine::RoomServiceSettings::FromEnvironment();
    } catch (const std::exception& e) {
        std::cerr << "swingshot-probe: " << e.what() << "\n";
        return 2;
    }
    // Set after the environment is read, so the command line decides the region.
    settings.fixedRegion = o.region;
    engine::NetworkRoomService service(settings);
    service.SetGameVersion(o.gameVersion);
    service.SetNickname(o.nickname);
    Probe probe(service, o);
    // Listener and handler are registered before connecting, so no event of the connection can
    // come too early for the probe.
    service.AddListener(probe);
    service.RegisterNetworkObject(kProbeObject, probe);
    if (!service.ConnectUsingSettings(settings)) {
        Print("connect_failed");
        return 1;
    }
    // One limit covers connecting, joining and waiting together. The double duration allows
    // fractions such as 1.5 seconds, and the steady clock is not moved by changes to the system
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.timeoutSeconds);
    // Alternates between running the reactor and polling the service. A failure ends the wait
    // early, as does a meeting unless --stay is given; then the probe remains until the deadline
    // or a failure.
    while (std::chrono::steady_clock::now() < deadline && !probe.failed()) {
        service.reactor().RunFor(10);
        service.Poll();
        if (probe.met() && !o.stayAfterMeeting) break;
    }
    // Taken before the teardown, so the exit status reflects only what happened during the wait.
    const bool met = probe.met();
    Print(met ? "met" : "timeout");
    // Removed first, so the disconnect requested next is not printed as an event of the run.
    service.RemoveListener(probe);
    service.Disconnect();
    // Disconnecting may need further rounds to finish. The limit of 20 keeps an unresponsive
    // server from holding up the exit, and the status returned does not depend on it.
    for (int i = 0; i < 20 && service.State() != engine::ClientState::Disconnected; ++i) {
        service.reactor().RunFor(10);
        service.Poll();
    }
    return met ? 0 : 1;
}
