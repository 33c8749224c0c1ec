// The private-room scene against a real room server on loopback: this engine is one player, a
// second client the other.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "kit/GameInfo.h"
#include "kit/SceneNames.h"
#include "online/PrivateRoomInfo.h"
#include "online/PrivateRoomManager.h"
#include "server/RoomTestSupport.h"
#include "support/TestEngine.h"

namespace swingshot {
namespace {

using room_tests::Clock;
using testing_support::TestEngine;

// Both codes lead to one address, so a client asking for "elsewhere" still gets a connection. Any
// refusal must then come from comparing regions, not from a network failure.
engine::RoomServiceSettings SettingsFor(const room_tests::ServerProcess& server) {
    engine::RoomServiceSettings s;
    // A second code on the same server: a region this client knows but the server is not.
    s.regionAddresses = {{"local", server.address()}, {"elsewhere", server.address()}};
    s.defaultRegion = "local";
    return s;
}

// Runs two clients in one process: local_, owned by the engine, and peer_, owned by the fixture.
// Each is driven by hand, so waits go through PumpUntil. manager_ stays null until the
// private-room scene is built, and each build of that scene replaces it.
class PrivateRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The link and host state sit behind static calls and would outlive a test, so they are
        // cleared before and after each one.
        PrivateRoomInfo::Clear();
        auto local = std::make_unique<engine::NetworkRoomService>(SettingsFor(server_));
        // Taken before the move, because the engine owns the service from then on and the tests
        // still need its concrete type.
        local_ = local.get();
        t_.engine().SetRoomService(std::move(local));
        auto& scenes = t_.engine().scenes();
        scenes.Register(scenes::kGame, [](engine::Scene&) {});
        // Runs when the scene is loaded. Subscribing inside the builder leaves no gap between the
        // manager's creation and the counters.
        scenes.Register(scenes::kPrivateRoom, [this](engine::Scene& s) {
            manager_ = &s.CreateObject("PrivateRoomManager").AddComponent<PrivateRoomManager>();
            manager_->readyDelay = 0.2f;
            manager_->OnError.Subscribe([this] { ++errors_; });
            manager_->OnReady.Subscribe([this] { ++ready_; });
        });
        peer_.SetAutomaticallySyncScene(true);
        // The peer has no engine, so these hooks act as its scene system. A followed load shows up
        // as an entry in peerLoads_, while the reported scene stays "Lobby" even after one.
        peer_.SetSceneHooks({[this](const std::string& scene) { peerLoads_.push_back(scene); },
                             [this] { return std::string("Lobby"); }});
        // Only the peer connects here. Connecting local_ is left to the scene under test, so its
        // connection is part of what the tests check.
        ASSERT_TRUE(peer_.ConnectUsingSettings());
    }
    void TearDown() override {
        PrivateRoomInfo::Clear();
        if (HasFailure()) std::cerr << "server log:\n" << server_.Log().substr(0, 8000);
    }

    // The condition is tested before the deadline, so one that already holds returns true without
    // a frame. Each pass then advances both clients once. The limit is real time, because the
    // server is a separate process that doesn't follow the engine's clock.
    bool PumpUntil(const std::function<bool()>& done, int seconds = 5) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            t_.Frame();
            peer_.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Returns once the peer is inside, so a test that calls this before EnterWithLink has the peer
    // in the room first. A failed ASSERT here leaves only this helper, and the test body goes on.
    void PeerJoins(const std::string& room) {
        ASSERT_TRUE(PumpUntil([&] { return peer_.IsConnectedAndReady(); }));
        engine::RoomOptions options;
        options.isVisible = false;
        ASSERT_TRUE(peer_.JoinOrCreateRoom(room, options));
        ASSERT_TRUE(PumpUntil([&] { return peer_.InRoom(); }));
    }
    // The request is stored before the load because the scene's manager takes it on entry. After
    // this single frame it is expected to be gone.
    void EnterWithLink(const std::string& room, const std::string& region) {
        PrivateRoomInfo::SetLinkInfo(room, region);
        t_.engine().scenes().LoadScene(scenes::kPrivateRoom);
        t_.Frame();
    }
    std::string ActiveScene() { return t_.engine().scenes().activeScene().name(); }

    // Declared first because peer_ is initialised from its address. Members are destroyed in
    // reverse order, so both clients go before the server does.
    room_tests::ServerProcess server_;
    TestEngine t_;
    engine::NetworkRoomService* local_ = nullptr;
    engine::NetworkRoomService peer_{SettingsFor(server_)};
    std::vector<std::string> peerLoads_;
    PrivateRoomManager* manager_ = nullptr;
    int errors_ = 0;
    int ready_ = 0;
};

// The peer joined through plain "local", so meeting it shows that the part of the link's region
// from the slash on doesn't count when regions are compared.
TEST_F(PrivateRoomTest, AGuestWhoseLinkRegionHasASuffixJoinsTheHostAndFollowsItsLoad) {
    PeerJoins("fab12");
    EnterWithLink("fab12", "local/blue");
    EXPECT_FALSE(PrivateRoomInfo::HasLink()) << "the request is used up";
    ASSERT_TRUE(PumpUntil([&] { return ready_ == 1; }));
    EXPECT_EQ(local_->CurrentRoom()->name, "fab12");
    EXPECT_FALSE(local_->CurrentRoom()->isVisible) << "a private room is never offered to matchmaking";
    ASSERT_TRUE(PumpUntil([&] { return GameInfo::playerInfos.size() == 2; }));
    EXPECT_NE(GameInfo::GetLocalPlayerInfo(), nullptr);
    EXPECT_NE(GameInfo::GetOpponentPlayerInfo(0), nullptr);

    // The peer entered first and so is the room's host. Its load has to pull this engine along
    // without any call on local_.
    ASSERT_TRUE(peer_.LoadLevel(scenes::kGame));
    ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == scenes::kGame; }));
    EXPECT_EQ(errors_, 0);
}

TEST_F(PrivateRoomTest, ALinkOpenedAfterABotMatchLeavesOfflineModeAndJoins) {
    // Leaves the service as a bot match would: offline and already in a room. The scene has to
    // undo both before it can reach the peer's room.
    local_->SetOfflineMode(true);
    ASSERT_TRUE(local_->CreateRoom("", {}));
    PeerJoins("fab17");
    EnterWithLink("fab17", "local");
    ASSERT_TRUE(PumpUntil([&] { return ready_ == 1; }));
    EXPECT_FALSE(local_->offlineMode());
    EXPECT_EQ(local_->CurrentRoom()->name, "fab17");
    EXPECT_EQ(errors_, 0);
}

// The reverse of the first test: no room exists when the link is opened, so this client creates it
// and becomes its host. It therefore has to start the load itself, and the peer must receive it
// exactly once.
TEST_F(PrivateRoomTest, AGuestWhoArrivesFirstMakesTheRoomAndStartsTheMatchForTheHost) {
    EnterWithLink("fab13", "local");
    ASSERT_TRUE(PumpUntil([&] { return local_->InRoom(); }));
    PeerJoins("fab13");
    ASSERT_TRUE(PumpUntil([&] { return ready_ == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == scenes::kGame && !peerLoads_.empty(); }));
    EXPECT_EQ(peerLoads_, std::vector<std::string>{scenes::kGame});
}

TEST_F(PrivateRoomTest, ALinkToAnotherRegionFailsWithoutJoining) {
    // The room really exists on the server, so a join that ignored the region would succeed and be
    // caught by the InRoom check.
    PeerJoins("fab14");
    EnterWithLink("fab14", "elsewhere");
    ASSERT_TRUE(PumpUntil([&] { return errors_ == 1; }));
    EXPECT_FALSE(local_->InRoom());
    EXPECT_EQ(local_->CurrentRegion(), "local") << "connected, but the server is another region's";
}

// The part before the slash, "nowhere", has no entry in regionAddresses, so there is no address to
// try.
TEST_F(PrivateRoomTest, ARegionWithNoServerFailsAtOnce) {
    EnterWithLink("fab15", "nowhere/x");
    ASSERT_TRUE(PumpUntil([&] { return errors_ == 1; }));
    EXPECT_FALSE(local_->InRoom());
}

TEST_F(PrivateRoomTest, AThirdPlayerCannotEnterTheRoom) {
    PeerJoins("fab16");
    EnterWithLink("fab16", "local");
    ASSERT_TRUE(PumpUntil([&] { return ready_ == 1; }));
    engine::NetworkRoomService third(SettingsFor(server_));
    room_tests::Recorder saw;
    third.AddListener(saw);
    ASSERT_TRUE(third.ConnectUsingSettings());
    ASSERT_TRUE(PumpUntil([&] {
        // PumpUntil drives only the engine and peer_, so this client must be polled from within
        // the condition.
        third.Poll();
        return third.IsConnectedAndReady();
    }));
    engine::RoomOptions options;
    options.isVisible = false;
    // The result isn't checked because the refusal comes later, as the joinRoomFailed event
    // awaited below.
    third.JoinOrCreateRoom("fab16", options);
    ASSERT_TRUE(PumpUntil([&] {
        third.Poll();
        return saw.Saw("joinRoomFailed");
    }));
    EXPECT_FALSE(third.InRoom());
    // saw is declared after third and so destroyed before it. Detaching it first keeps third from
    // holding a dead listener.
    third.RemoveListener(saw);
}

TEST_F(PrivateRoomTest, ReopeningTheSceneWithoutARequestNeitherHostsNorJoins) {
    t_.engine().scenes().LoadScene(scenes::kPrivateRoom);
    ASSERT_TRUE(PumpUntil([&] { return local_->IsConnectedAndReady(); }));
    // Something that must not happen can't be waited for, so the manager gets thirty frames after
    // connecting in which it could wrongly join or report an error.
    for (int i = 0; i < 30; ++i) t_.Frame();
    EXPECT_FALSE(local_->InRoom());
    EXPECT_EQ(errors_, 0);
}

}  // namespace
}  // namespace swingshot
