// The rematch offer against a real room server on loopback: this engine's game-over scene and a
// second client (the opponent) in one hidden room.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "kit/SceneNames.h"
#include "online/RematchManager.h"
#include "online/RematchUIManager.h"
#include "server/RoomTestSupport.h"
#include "support/TestEngine.h"

namespace swingshot {
namespace {

using room_tests::Clock;
using testing_support::TestEngine;

constexpr const char* kGameOverScene = "RematchGameOver";

engine::RoomServiceSettings RematchSettingsFor(const room_tests::ServerProcess& server) {
    engine::RoomServiceSettings s;
    s.regionAddresses = {{"local", server.address()}};
    s.defaultRegion = "local";
    return s;
}

// Pairs the engine's RematchManager with a bare client that plays the opponent. The two talk only
// through the server, and PumpUntil moves both. The tests call manager_ only while the game-over
// scene is active.
class RematchOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto local = std::make_unique<engine::NetworkRoomService>(RematchSettingsFor(server_));
        local_ = local.get();
        t_.engine().SetRoomService(std::move(local));
        auto& scenes = t_.engine().scenes();
        // Empty scenes are enough, since the tests only ask which scene is active.
        for (const char* name : {scenes::kGame, scenes::kMainMenu}) scenes.Register(name, [](engine::Scene&) {});
        scenes.Register(kGameOverScene, [this](engine::Scene& s) {
            manager_ = &s.CreateObject("RematchManager").AddComponent<RematchManager>();
            manager_->OnOpponentRequestedRematch.Subscribe([this] { ++opponentRequests_; });
            manager_->OnOpponentLeft.Subscribe([this] { ++opponentLeft_; });
        });
        peer_.SetAutomaticallySyncScene(true);
        // The second hook reports the last scene loaded, or the game-over scene before any load.
        // The peer thus appears to start where this engine is and to move with each load it
        // follows.
        peer_.SetSceneHooks({[this](const std::string& scene) { peerLoads_.push_back(scene); },
                             [this] { return peerLoads_.empty() ? std::string(kGameOverScene) : peerLoads_.back(); }});
        // One recorder is attached in two roles: as a listener for room events, and as the network
        // object under the manager's view id. The second role makes remote calls from this
        // engine's RematchManager land in peerSaw_.calls.
        peer_.AddListener(peerSaw_);
        peer_.RegisterNetworkObject(RematchManager::kViewId, peerSaw_);
    }
    void TearDown() override {
        // peerSaw_ is declared after peer_ and destroyed before it, so both links are cut while
        // the recorder still exists.
        peer_.RemoveListener(peerSaw_);
        peer_.UnregisterNetworkObject(RematchManager::kViewId);
        if (HasFailure()) std::cerr << "server log:\n" << server_.Log().substr(0, 8000);
    }

    // Advances both clients in turn until the condition holds, and returns false after five
    // seconds of real time. A condition that is already true costs no frame.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            t_.Frame();
            peer_.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    /// Both clients in one hidden room, the first to join being its host, and this engine in the
    /// game-over scene.
    void MeetInRoom(bool localIsHost) {
        ASSERT_TRUE(local_->ConnectUsingSettings());
        ASSERT_TRUE(peer_.ConnectUsingSettings());
        ASSERT_TRUE(PumpUntil([&] { return local_->IsConnectedAndReady() && peer_.IsConnectedAndReady(); }));
        engine::RoomOptions options;
        options.isVisible = false;
        // Only the order of joining differs between the two set-ups, and that order decides who is
        // host.
        engine::RoomService& first = localIsHost ? static_cast<engine::RoomService&>(*local_) : peer_;
        engine::RoomService& second = localIsHost ? static_cast<engine::RoomService&>(peer_) : *local_;
        ASSERT_TRUE(first.JoinOrCreateRoom("rematch", options));
        // The second client asks only after the first is inside. If both requests were under way
        // together, either could create the room and the host would be left to chance.
        ASSERT_TRUE(PumpUntil([&] { return first.InRoom(); }));
        ASSERT_TRUE(second.JoinOrCreateRoom("rematch", options));
        // Entering and being seen to enter are separate events, so the first client must also
        // count two players.
        ASSERT_TRUE(PumpUntil([&] { return second.InRoom() && first.CurrentRoom()->PlayerCount() == 2; }));
        // Loaded last, so that the manager starts in a room that already holds both players.
        t_.engine().scenes().LoadScene(kGameOverScene);
        ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == kGameOverScene; }));
        // Confirms the roles here, so that a wrong host isn't mistaken for a fault in the rematch
        // logic later.
        ASSERT_EQ(local_->IsHost(), localIsHost);
    }
    // Sends the call that the opponent's own manager would send. The target is Others, so it
    // doesn't come back to the peer, and peerSaw_.calls holds just what this engine sent.
    void PeerAsks() { ASSERT_TRUE(peer_.RemoteCall(RematchManager::kViewId, "OpponentWantsRematch", engine::RpcTarget::Others, {})); }
    // The tests wait for this to reach 1 as proof that the local request has crossed the server.
    int PeerCallsReceived() const { return static_cast<int>(peerSaw_.calls.size()); }
    std::string ActiveScene() { return t_.engine().scenes().activeScene().name(); }

    room_tests::ServerProcess server_;
    TestEngine t_;
    engine::NetworkRoomService* local_ = nullptr;
    engine::NetworkRoomService peer_{RematchSettingsFor(server_)};
    room_tests::Recorder peerSaw_;
    std::vector<std::string> peerLoads_;
    RematchManager* manager_ = nullptr;
    int opponentRequests_ = 0;
    int opponentLeft_ = 0;
};

TEST_F(RematchOnlineTest, TheRoomHostAskingSecondLoadsTheGameSceneForBoth) {
    MeetInRoom(true);
    PeerAsks();
    ASSERT_TRUE(PumpUntil([&] { return opponentRequests_ == 1; }));
    EXPECT_TRUE(manager_->opponentRequestedRematch());
    EXPECT_EQ(ActiveScene(), kGameOverScene) << "nothing loads until the host asks too";

    manager_->RequestRematch();
    // The two sides change scene at different moments, so the wait covers both before the peer's
    // list is compared.
    ASSERT_TRUE(PumpUntil([&] { return !peerLoads_.empty() && ActiveScene() == scenes::kGame; }));
    EXPECT_EQ(peerLoads_, std::vector<std::string>{scenes::kGame}) << "the opponent follows the host's load, once";
    // The host announces its wish even though it asks second and is about to load. That
    // announcement is the one call recorded.
    ASSERT_EQ(PeerCallsReceived(), 1);
    EXPECT_EQ(peerSaw_.calls[0].method, "OpponentWantsRematch");
    EXPECT_TRUE(peerSaw_.calls[0].args.empty());
}

TEST_F(RematchOnlineTest, TheRoomHostAskingFirstLoadsWhenTheOpponentsCallArrives) {
    MeetInRoom(true);
    manager_->RequestRematch();
    // Once the peer has the request, the host has plainly acted, so the scene check that follows
    // shows it is holding back until the opponent answers.
    ASSERT_TRUE(PumpUntil([&] { return PeerCallsReceived() == 1; }));
    EXPECT_EQ(ActiveScene(), kGameOverScene);
    PeerAsks();
    ASSERT_TRUE(PumpUntil([&] { return !peerLoads_.empty() && ActiveScene() == scenes::kGame; }));
    EXPECT_EQ(peerLoads_, std::vector<std::string>{scenes::kGame});
}

// With localIsHost false the peer owns the room. Both requests are made, as in the host tests, but
// here they must not lead to a load from this side.
TEST_F(RematchOnlineTest, AGuestAskingSecondLeavesTheLoadToTheHost) {
    MeetInRoom(false);
    manager_->RequestRematch();
    ASSERT_TRUE(PumpUntil([&] { return PeerCallsReceived() == 1; }));
    PeerAsks();
    ASSERT_TRUE(PumpUntil([&] { return opponentRequests_ == 1; }));
    // Both asked; the guest's own start does nothing, and it keeps waiting in the scene.
    for (int i = 0; i < 10; ++i) t_.Frame();
    EXPECT_EQ(ActiveScene(), kGameOverScene);
    EXPECT_TRUE(peerLoads_.empty());

    // Now the host loads, which shows that the guest was only waiting and can still be moved.
    ASSERT_TRUE(peer_.LoadLevel(scenes::kGame));
    ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == scenes::kGame; })) << "the guest follows the host's load";
}

// The hardest mix of states: the opponent's request is already recorded, and the guest has
// inherited the host role. A later local request would then meet every condition for a start, so
// the departure has to outweigh them and lead to the menu.
TEST_F(RematchOnlineTest, WhenTheHostLeavesTheGuestBecomesHostAndGoesBackToTheMenuInsteadOfARematch) {
    MeetInRoom(false);
    PeerAsks();
    ASSERT_TRUE(PumpUntil([&] { return opponentRequests_ == 1; }));
    ASSERT_TRUE(peer_.LeaveRoom(false));
    // The departure event and the change of host may show up in different frames, so both are
    // awaited before the request is made.
    ASSERT_TRUE(PumpUntil([&] { return opponentLeft_ == 1 && local_->IsHost(); }));

    manager_->RequestRematch();
    ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == scenes::kMainMenu; }));
    EXPECT_FALSE(local_->InRoom());
    EXPECT_TRUE(peerLoads_.empty());
}

TEST_F(RematchOnlineTest, TheOpponentLeavingAfterTheLocalRequestStartsNoGame) {
    MeetInRoom(true);
    manager_->RequestRematch();
    ASSERT_TRUE(PumpUntil([&] { return PeerCallsReceived() == 1; }));
    ASSERT_TRUE(peer_.LeaveRoom(false));
    ASSERT_TRUE(PumpUntil([&] { return opponentLeft_ == 1; }));
    // Ten more frames give the manager a chance to load wrongly after the opponent has gone.
    for (int i = 0; i < 10; ++i) t_.Frame();
    EXPECT_EQ(ActiveScene(), kGameOverScene);
}

/// Against a bot the room service is offline: there is nobody to ask.
class RematchAgainstBotTest : public ::testing::Test {
protected:
    // The offline room is made before the panel, so that the offer finds itself in a bot match as
    // it starts. The subscription comes before the next frame, and shownAt_ after it, so the delay
    // is measured from when the panel is up.
    void SetUp() override {
        t_.engine().roomService().SetOfflineMode(true);
        t_.engine().roomService().CreateRoom("", {});
        t_.Frame();
        engine::Transform& slot = t_.Create("Slot").transform();
        panel_ = &RematchUIManager::BuildOffer(slot);
        panel_->rematchManager->OnOpponentLeft.Subscribe([this] { leftAt_ = t_.engine().clock().time; });
        t_.Frame();
        shownAt_ = t_.engine().clock().time;
    }
    bool Shown(engine::GameObject* o) const { return o->activeSelf(); }

    TestEngine t_;
    RematchUIManager* panel_ = nullptr;
    double shownAt_ = 0;
    // Negative means the bot hasn't left yet. The test relies on this for both its "too early" and
    // its "never left" checks.
    double leftAt_ = -1;
};

TEST_F(RematchAgainstBotTest, TheBotLeavesWithinTwoAndAHalfToThreeAndAHalfSecondsAndTheWaitingNoticeStays) {
    EXPECT_FALSE(Shown(panel_->requestRematchPopup));
    EXPECT_FALSE(Shown(panel_->opponentLeftPopup));
    panel_->RequestRematch();
    EXPECT_TRUE(Shown(panel_->requestRematchPopup));
    EXPECT_FALSE(Shown(panel_->rematchButton));
    // Stops just short of the earliest allowed departure, 2.5 seconds. The next step of 1.2 brings
    // the total to 3.6, just past the latest, 3.5, so a bot still present by then is a failure.
    t_.Seconds(2.4f);
    EXPECT_LT(leftAt_, 0) << "the bot left too early";
    t_.Seconds(1.2f);
    ASSERT_GE(leftAt_, 0) << "the bot never left";
    // A departure can be noticed only on a frame, so each bound is widened by one sixtieth of a
    // second, giving about 2.483 to 3.517.
    EXPECT_GE(leftAt_ - shownAt_, 2.5 - 1.0 / 60);
    EXPECT_LE(leftAt_ - shownAt_, 3.5 + 1.0 / 60);
    EXPECT_TRUE(Shown(panel_->opponentLeftPopup));
    EXPECT_TRUE(Shown(panel_->requestRematchPopup));
    EXPECT_FALSE(Shown(panel_->opponentRequestRematchPopup));
    EXPECT_FALSE(Shown(panel_->rematchButton));
}

}  // namespace
}  // namespace swingshot
