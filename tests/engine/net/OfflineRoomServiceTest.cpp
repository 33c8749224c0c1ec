/*
 * Exercises the room service that plays a room on this machine alone: connecting, creating and
 * leaving a room, remote calls, scene loads and the errors for calls made at the wrong time. Most
 * tests use the service by itself and compare the order of its notifications with a log of
 * strings, which is filled by the time each call returns. One test goes through the engine and its
 * frame loop instead, and the last reads the settings from environment variables.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/OfflineRoomService.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// Listener and network object in one, so a single log shows room notifications, remote calls and
// removals in the order they came.
struct Events : RoomServiceListener, NetworkObjectHandler {
    std::vector<std::string> log;
    void OnConnectedToMaster() override { log.push_back("master"); }
    void OnDisconnected(DisconnectCause c) override { log.push_back(std::string("disconnected:") + ToString(c)); }
    void OnCreatedRoom() override { log.push_back("created"); }
    void OnJoinedRoom() override { log.push_back("joined"); }
    void OnLeftRoom() override { log.push_back("left"); }
    void OnPlayerPropertiesUpdated(const RoomPlayer& p, const NetTable&) override {
        log.push_back("props:" + std::to_string(p.actorNumber));
    }
    void OnRemoteCall(const std::string& method, const std::vector<NetValue>&, int sender) override {
        log.push_back("rpc:" + method + ":" + std::to_string(sender));
    }
    void OnNetworkDestroy() override { log.push_back("destroyed"); }
};

class Offline : public ::testing::Test {
protected:
    void SetUp() override {
        service.AddListener(events);
        // The first hook records the name of the scene to load, so LoadLevel can be checked
        // without an engine or real scenes.
        service.SetSceneHooks({[this](const std::string& s) { loads.push_back(s); }, [] { return std::string(); }});
    }
    OfflineRoomService service;
    Events events;
    std::vector<std::string> loads;
};

TEST_F(Offline, SwitchingOnConnectsAndACreatedRoomIsJoinedAtOnce) {
    // The listener creates the room from inside the notification, as matchmaking does.
    struct CreateOnMaster : RoomServiceListener {
        RoomService* s;
        // Calls back into the service while it is still delivering "master". The log must
        // nevertheless read master, created, joined, so the new notifications may not overtake the
        // one in progress.
        void OnConnectedToMaster() override { s->CreateRoom("", RoomOptions{2, true}); }
    } creator;
    creator.s = &service;
    service.AddListener(creator);
    service.SetNickname("me");
    service.SetOfflineMode(true);
    EXPECT_EQ(events.log, (std::vector<std::string>{"master", "created", "joined"}));
    ASSERT_TRUE(service.InRoom());
    EXPECT_TRUE(service.IsConnected());
    EXPECT_TRUE(service.IsHost());
    EXPECT_EQ(service.CurrentRoom()->PlayerCount(), 1);
    EXPECT_EQ(service.LocalPlayer().nickname, "me");
    EXPECT_EQ(service.CurrentRegion(), "");
    // The listener is a local of this test and dies before the fixture's service, which must not
    // keep a reference to it.
    service.RemoveListener(creator);
}

// Listeners are held in the order events, quitter, after. If the middle slot were closed during
// delivery, after would move into it and the loop, going on to the next slot, would pass it by;
// hence the check that it hears both notifications.
TEST_F(Offline, AListenerThatLeavesDuringANotificationHearsNoMoreWhileTheOthersHearEverything) {
    // Removed from inside a delivery: its slot must be skipped for the rest of the queue and closed
    // afterwards, so adding it again makes it hear each notification once.
    struct Quitter : RoomServiceListener {
        RoomService* s;
        std::vector<std::string> log;
        void OnCreatedRoom() override {
            log.push_back("created");
            s->RemoveListener(*this);
        }
        void OnJoinedRoom() override { log.push_back("joined"); }
        void OnLeftRoom() override { log.push_back("left"); }
    } quitter;
    quitter.s = &service;
    Events after;
    service.AddListener(quitter);
    service.AddListener(after);
    service.SetOfflineMode(true);
    // Drops the "master" entries, so the logs compared below hold only what CreateRoom causes.
    events.log.clear();
    after.log.clear();
    service.CreateRoom("", {2, true});
    EXPECT_EQ(quitter.log, std::vector<std::string>{"created"});
    EXPECT_EQ(events.log, (std::vector<std::string>{"created", "joined"}));
    EXPECT_EQ(after.log, (std::vector<std::string>{"created", "joined"}));
    service.AddListener(quitter);
    // Adding a listener that is already there has no further effect: the quitter hears "left"
    // once, not twice.
    service.AddListener(quitter);
    service.LeaveRoom(false);
    EXPECT_EQ(quitter.log, (std::vector<std::string>{"created", "left"}));
    EXPECT_EQ(events.log.back(), "left");
    service.RemoveListener(quitter);
    service.RemoveListener(after);
}

TEST_F(Offline, RemoteCallsToAllRunLocallyAndToOthersReachNobody) {
    service.SetOfflineMode(true);
    service.CreateRoom("", {2, true});
    service.RegisterNetworkObject(5, events);
    events.log.clear();
    EXPECT_TRUE(service.RemoteCall(5, "SpawnRPC", RpcTarget::All, {std::string("+10")}));
    // Succeeds although the only player is the sender: having no one to deliver to is not an
    // error, and the log shows just the call to All.
    EXPECT_TRUE(service.RemoteCall(5, "OpponentWantsRematch", RpcTarget::Others, {}));
    EXPECT_EQ(events.log, std::vector<std::string>{"rpc:SpawnRPC:1"});
    EXPECT_TRUE(service.SetLocalPlayerProperties({{"skinIndex", int32_t{2}}}));
    // The fallback of 0 differs from the 2 that was set, so a missing property would be noticed.
    EXPECT_EQ(GetInt(service.LocalPlayer().properties, "skinIndex", 0), 2);
    EXPECT_TRUE(service.NetworkDestroy(5));
    EXPECT_EQ(events.log.back(), "destroyed");
}

TEST_F(Offline, SynchronisedLoadsArePlainLoads) {
    service.SetOfflineMode(true);
    service.CreateRoom("", {2, true});
    EXPECT_TRUE(service.LoadLevel("GameScene"));
    EXPECT_EQ(loads, std::vector<std::string>{"GameScene"});
}

TEST_F(Offline, LeavingAndDisconnectingEndOfflineMode) {
    service.SetOfflineMode(true);
    service.CreateRoom("", {2, true});
    EXPECT_TRUE(service.LeaveRoom(true));
    EXPECT_FALSE(service.InRoom());
    service.Disconnect();
    EXPECT_FALSE(service.offlineMode());
    EXPECT_EQ(service.State(), ClientState::Disconnected);
    EXPECT_EQ(events.log.back(), "disconnected:DisconnectByClient");
    EXPECT_FALSE(service.ReconnectAndRejoin());
}

// Offline mode was never switched on, so there is neither a connection nor a room. Each call
// returns false and logs one error, which makes the two counted below; the capture has to exist
// before the calls.
TEST_F(Offline, RoomOperationsOutsideARoomFailLoudly) {
    LogCapture capture;
    EXPECT_FALSE(service.RemoteCall(5, "SpawnRPC", RpcTarget::All, {}));
    EXPECT_FALSE(service.CreateRoom("", {2, true}));
    EXPECT_EQ(capture.CountAtLeast(LogLevel::Error), 2);
}

TEST_F(Offline, ConnectingOnlineWithoutAClientReportsNoServer) {
    // True means only that the attempt was accepted. The failure arrives as a disconnect
    // notification, so callers must wait for that or for OnConnectedToMaster.
    EXPECT_TRUE(service.ConnectUsingSettings());
    EXPECT_EQ(events.log, std::vector<std::string>{"disconnected:NoServerConfigured"});
    EXPECT_FALSE(service.IsConnected());
}

TEST(OfflineInEngine, NotificationsArriveFromTheFrameLoop) {
    testing_support::TestEngine t;
    Events events;
    t.engine().roomService().AddListener(events);
    t.engine().roomService().SetOfflineMode(true);
    t.Frame();
    EXPECT_EQ(events.log, std::vector<std::string>{"master"});
    // Needed because events is declared after the engine and so is destroyed first.
    t.engine().roomService().RemoveListener(events);
}

// Entries are name=address pairs separated by commas, and an entry without "=" is refused. The
// default region wins over the order of the list: "us" is chosen although "eu" comes first.
// Environment variables belong to the whole process, so they are removed at the end to keep them
// from other tests.
TEST(RoomServiceSettings, RegionsComeFromTheEnvironment) {
    ::setenv("SWINGSHOT_ROOMS_REGIONS", "eu=127.0.0.1:7001,us=127.0.0.1:7002", 1);
    ::setenv("SWINGSHOT_ROOMS_DEFAULT_REGION", "us", 1);
    const RoomServiceSettings s = RoomServiceSettings::FromEnvironment();
    EXPECT_EQ(s.regionAddresses.at("eu"), "127.0.0.1:7001");
    EXPECT_EQ(s.EffectiveRegion(), "us");
    ::setenv("SWINGSHOT_ROOMS_REGIONS", "eu", 1);
    EXPECT_THROW(RoomServiceSettings::FromEnvironment(), std::invalid_argument);
    ::unsetenv("SWINGSHOT_ROOMS_REGIONS");
    ::unsetenv("SWINGSHOT_ROOMS_DEFAULT_REGION");
}

}  // namespace
