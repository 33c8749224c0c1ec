/*
 * Takes a press of the play-with-friend button through to the private-room scene. The press makes
 * a room name, the region is stored next to it, and the link built from both goes to the share
 * sheet. The callback then hands the same pair on as host info before it loads the scene, so
 * neither member may change between sharing and the callback.
 */
#include "online/ShareManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "kit/SceneNames.h"
#include "kit/ui/Widgets.h"
#include "online/InviteLink.h"
#include "online/PrivateRoomInfo.h"
#include "online/PrivateRoomName.h"

namespace swingshot {

ShareManager& ShareManager::BuildButton(engine::Transform& parent) {
    engine::Button& button = ui::ChunkyButton(parent, "PlayWithFriendButton", engine::Vec2(0, 0.5f),
                                              engine::Vec2(78, -20), engine::Vec2(128, 64), "FRIEND", ui::kBlueButton);
    ShareManager& share = button.gameObject().AddComponent<ShareManager>();
    share.privateRoomSceneName = scenes::kPrivateRoom;
    // The handler holds a reference to a component on the button's own object, so it must not run
    // once that component is gone.
    button.onClick.Subscribe([&share] { share.PlayWithFriend(); });
    return share;
}

void ShareManager::PlayWithFriend() {
    roomName_ = PrivateRoomName::New();
    ShareNewRoom(roomName_, [this](ShareResult result, const std::string& target) { ShareNewRoomCallback(result, target); });
}

std::string ShareManager::ShareNewRoom(const std::string& roomName, const ShareSheet::Callback& callback) {
    // The region the link names is the one the host will connect to, whatever happens meanwhile.
    sharedRegion_ = engine::Engine::Current().roomService().CurrentRegion();
    // GenRoomLink reads `sharedRegion_`, so the region has to be stored before this call.
    const std::string link = GenRoomLink(roomName);
    engine::Log::Info("invite link: " + link);
    ShareSheet::Share(ShareText(link), callback);
    return roomName;
}

std::string ShareManager::GenRoomLink(const std::string& roomName) const {
    return swingshot::GenRoomLink(roomName, sharedRegion_);
}

void ShareManager::ShareNewRoomCallback(ShareResult result, const std::string& shareTarget) {
    // Cancelled and Failed are treated alike: no host info is set, and the next press starts again
    // with a new room name.
    if (result != ShareResult::Shared) {
        engine::Log::Info("invite not shared; staying here");
        return;
    }
    engine::Log::Info("invite shared to " + shareTarget);
    PrivateRoomInfo::SetHostInfo(roomName_, sharedRegion_);
    engine::Engine::Current().scenes().LoadScene(privateRoomSceneName);
}

}  // namespace swingshot
