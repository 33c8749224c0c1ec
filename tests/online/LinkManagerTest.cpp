/*
 * Follows an invite link from its arrival to the private room. A link comes in either through the
 * data folder's inbox, as a second copy of the app would send it, or straight through
 * DeepLinkHandler::Post; the manager takes it during the following frames, fills PrivateRoomInfo
 * and changes the scene, or shows a notice when the link is refused. DeepLinkHandler and
 * PrivateRoomInfo are static, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "engine/prefs/DataDirLock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "kit/SceneNames.h"
#include "online/DeepLinkHandler.h"
#include "online/LinkManager.h"
#include "online/LinkNotice.h"
#include "online/PrivateRoomInfo.h"
#include "support/TestEngine.h"

namespace swingshot {
namespace {

using testing_support::TempDir;
using testing_support::TestEngine;

/// A running copy on its data folder: a start scene, the private-room scene, and the link manager
/// reading the folder's inbox.
class LinkManagerTest : public ::testing::Test {
protected:
    // The order matters. The folder must be locked before anything is sent to its inbox, and the
    // menu must be up before the manager starts. Notice and manager live in the persistent scene
    // so that they outlast the scene changes they cause. The last frame lets the manager start
    // before the test acts.
    void SetUp() override {
        DeepLinkHandler::Clear();
        PrivateRoomInfo::Clear();
        std::string holder;
        lock_ = engine::DataDirLock::TryAcquire(dir_.path(), holder);
        ASSERT_NE(lock_, nullptr);
        auto& scenes = t_.engine().scenes();
        scenes.Register("Menu", [](engine::Scene&) {});
        scenes.Register(scenes::kPrivateRoom, [](engine::Scene&) {});
        scenes.LoadScene("Menu");
        t_.Frame();
        engine::Scene& kept = scenes.persistentScene();
        notice_ = &LinkNotice::Build(kept);
        LinkManager& links = kept.CreateObject("LinkManager").AddComponent<LinkManager>();
        links.takeHandedOverLinks = [this] { return lock_->TakeMessages(); };
        links.sceneChangeUnderWay = [this] { return fading_; };
        t_.Frame();
    }
    void TearDown() override {
        DeepLinkHandler::Clear();
        PrivateRoomInfo::Clear();
    }

    std::string ActiveScene() { return t_.engine().scenes().activeScene().name(); }

    // Members are destroyed in reverse order, so the lock is released before the folder it lies in
    // goes away.
    TempDir dir_;
    TestEngine t_;
    std::unique_ptr<engine::DataDirLock> lock_;
    LinkNotice* notice_ = nullptr;
    // Stands in for a scene fade; the manager reads it through its sceneChangeUnderWay hook.
    bool fading_ = false;
};

TEST_F(LinkManagerTest, AHandedOverLinkOpensThePrivateRoomAsTheGuest) {
    ASSERT_TRUE(engine::DataDirLock::SendToRunningCopy(dir_.path(), "swingshot://play?roomid=f0abc&region=eu/2"));
    t_.Frame(3);
    EXPECT_EQ(ActiveScene(), scenes::kPrivateRoom);
    EXPECT_TRUE(PrivateRoomInfo::HasLink());
    EXPECT_FALSE(PrivateRoomInfo::IsHost());
    EXPECT_EQ(PrivateRoomInfo::RoomName(), "f0abc");
    // The suffix is kept here, not trimmed to \"eu\".
    EXPECT_EQ(PrivateRoomInfo::Region(), "eu/2");
    EXPECT_FALSE(notice_->showing());
}

TEST_F(LinkManagerTest, ALinkWithoutRegionJoinsTheDefaultRegion) {
    // Posts directly, without the inbox, as the region is the only subject here.
    DeepLinkHandler::Post("swingshot://play?roomid=f0abc");
    t_.Frame(3);
    EXPECT_EQ(ActiveScene(), scenes::kPrivateRoom);
    EXPECT_EQ(PrivateRoomInfo::Region(), "");
}

TEST_F(LinkManagerTest, ABadLinkIsRefusedWithANoticeAndChangesNothing) {
    ASSERT_TRUE(engine::DataDirLock::SendToRunningCopy(dir_.path(), "swingshot://play?roomid=../../etc&region=eu"));
    t_.Frame(3);
    // The refusal must leave both the scene and the stored room untouched, so the player stays
    // where they were.
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_FALSE(PrivateRoomInfo::HasLink());
    EXPECT_EQ(PrivateRoomInfo::RoomName(), "");
    EXPECT_TRUE(notice_->showing());
    EXPECT_EQ(notice_->text(), "Invite link refused:\nthe link's room is not a valid room name");
    // The notice goes away on its own.
    t_.Seconds(4);
    EXPECT_FALSE(notice_->showing());
}

/// A start-up scene that moves on by itself in its first frame, as the game's own does.
class MovesOnAtStart : public engine::Component {
public:
    void Start() override { engine::Engine::Current().scenes().LoadScene("Menu"); }
};

TEST_F(LinkManagerTest, ALinkGivenAtStartUpIsNotOvertakenByTheStartUpScene) {
    // The link is posted before the start-up scene has run a frame, so two scene changes compete:
    // the one to the menu from Start() and the one to the private room. The link's must come out
    // last.
    t_.engine().scenes().Register("Startup", [](engine::Scene& s) { s.CreateObject("Setup").AddComponent<MovesOnAtStart>(); });
    t_.engine().scenes().LoadScene("Startup");
    DeepLinkHandler::Post("swingshot://play?roomid=f0abc");
    t_.Frame(4);
    EXPECT_EQ(ActiveScene(), scenes::kPrivateRoom);
}

TEST_F(LinkManagerTest, ALinkWaitsForAFadeUnderWayInsteadOfBeingOvertakenByIt) {
    fading_ = true;
    DeepLinkHandler::Post("swingshot://play?roomid=f0abc");
    t_.Frame(5);
    EXPECT_EQ(ActiveScene(), "Menu");
    // The link has to remain queued during the fade; taking it early would lose it when the fade's
    // own scene loads.
    EXPECT_EQ(DeepLinkHandler::pending(), 1u);
    fading_ = false;
    t_.Frame(3);
    EXPECT_EQ(ActiveScene(), scenes::kPrivateRoom);
}

TEST_F(LinkManagerTest, ASecondManagerStandsAside) {
    LinkManager* first = LinkManager::Instance;
    // This one gets no hooks. The first manager must remain the instance and still handle the
    // link, leaving the queue empty.
    t_.Create("Another").AddComponent<LinkManager>();
    DeepLinkHandler::Post("swingshot://play?roomid=f0abc");
    t_.Frame(3);
    EXPECT_EQ(LinkManager::Instance, first);
    EXPECT_EQ(ActiveScene(), scenes::kPrivateRoom);
    EXPECT_EQ(DeepLinkHandler::pending(), 0u);
}

}  // namespace
}  // namespace swingshot
