/*
 * Checks what an invite does to the player, from the shared text to the scene they end up in.
 * ShareManager makes up a room name and passes the link to a share sheet, and the sheet's answer
 * decides whether the player becomes host and moves to the private-room scene. The sheet hook and
 * the room info are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "kit/SceneNames.h"
#include "online/LinkNotice.h"
#include "online/PrivateRoomInfo.h"
#include "online/ShareManager.h"
#include "online/ShareSheet.h"
#include "support/TestEngine.h"

namespace swingshot {
namespace {

using testing_support::TestEngine;

class ShareManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrivateRoomInfo::Clear();
        auto& scenes = t_.engine().scenes();
        scenes.Register("Menu", [](engine::Scene&) {});
        scenes.Register(scenes::kPrivateRoom, [](engine::Scene&) {});
        scenes.LoadScene("Menu");
        t_.Frame();
        notice_ = &LinkNotice::Build(scenes.persistentScene());
        share_ = &t_.Create("Share").AddComponent<ShareManager>();
        share_->privateRoomSceneName = scenes::kPrivateRoom;
    }
    void TearDown() override {
        // The hook's lambda captures this fixture, so leaving it in place would let a later test
        // call into a destroyed object.
        ShareSheet::platformSheet = nullptr;
        PrivateRoomInfo::Clear();
    }
    /// A share sheet that records the text and answers `result`.
    void SheetAnswers(ShareResult result) {
        // Calls back before returning, so the tests can check the outcome as soon as
        // PlayWithFriend is done.
        ShareSheet::platformSheet = [this, result](const std::string& text, const ShareSheet::Callback& done) {
            sharedTexts_.push_back(text);
            done(result, result == ShareResult::Shared ? "chat" : "");
        };
    }
    std::string ActiveScene() { return t_.engine().scenes().activeScene().name(); }

    TestEngine t_;
    LinkNotice* notice_ = nullptr;
    ShareManager* share_ = nullptr;
    std::vector<std::string> sharedTexts_;
};

TEST_F(ShareManagerTest, ASharedInviteMakesThePlayerTheHostOfItsRoom) {
    SheetAnswers(ShareResult::Shared);
    share_->PlayWithFriend();
    ASSERT_EQ(sharedTexts_.size(), 1u);
    // Offline there is no region: the link names the default one.
    EXPECT_EQ(sharedTexts_[0], "Join my game swingshot://play?roomid=" + share_->roomName() + "&region=");
    // An "f" followed by 24 lowercase hex digits, 25 characters in all.
    EXPECT_TRUE(std::regex_match(share_->roomName(), std::regex("f[0-9a-f]{24}")));
    EXPECT_TRUE(PrivateRoomInfo::IsHost());
    EXPECT_FALSE(PrivateRoomInfo::HasLink());
    EXPECT_EQ(PrivateRoomInfo::RoomName(), share_->roomName());
    t_.Frame(2);
    EXPECT_EQ(ActiveScene(), scenes::kPrivateRoom);
}

TEST_F(ShareManagerTest, EveryShareIsANewRoom) {
    // Cancelling keeps the player in the menu, so the second invite starts from the same place as
    // the first.
    SheetAnswers(ShareResult::Cancelled);
    share_->PlayWithFriend();
    const std::string first = share_->roomName();
    share_->PlayWithFriend();
    EXPECT_NE(share_->roomName(), first);
}

TEST_F(ShareManagerTest, ACancelledOrFailedShareLeavesThePlayerWhereTheyAre) {
    // Both answers run in one fixture, so the second pass also shows that the first left nothing
    // behind.
    for (ShareResult result : {ShareResult::Cancelled, ShareResult::Failed}) {
        SheetAnswers(result);
        share_->PlayWithFriend();
        t_.Frame(2);
        EXPECT_EQ(ActiveScene(), "Menu");
        EXPECT_FALSE(PrivateRoomInfo::IsHost());
        EXPECT_EQ(PrivateRoomInfo::RoomName(), "");
    }
}

// No sheet is installed here, so the invite falls back to the clipboard.
TEST_F(ShareManagerTest, WithoutAWindowTheClipboardFailsAndTheNoticeSaysSo) {
    share_->PlayWithFriend();
    t_.Frame(2);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_TRUE(notice_->showing());
    EXPECT_EQ(notice_->text(), "Could not copy the invite link");
}

}  // namespace
}  // namespace swingshot
