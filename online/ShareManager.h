#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "online/ShareSheet.h"

namespace engine {
class Transform;
}

namespace swingshot {

/// The play-with-friend button's side of a private room: makes a room name, shares the invite
/// link, and once it was shared enters the private-room scene as the room's host.
class ShareManager : public engine::Component {
public:
    /// The scene the host enters after sharing. Scene data.
    std::string privateRoomSceneName;

    /// A FRIEND button at the right edge of `parent` with a ShareManager behind it.
    static ShareManager& BuildButton(engine::Transform& parent);

    /// Bound to the play-with-friend button: a new room name, shared.
    void PlayWithFriend();
    /// Hands the share text for `roomName` to the share sheet with `callback`; returns the name.
    std::string ShareNewRoom(const std::string& roomName, const ShareSheet::Callback& callback);

    /// The room name of the last share; empty before the first.
    const std::string& roomName() const { return roomName_; }

private:
    std::string GenRoomLink(const std::string& roomName) const;
    void ShareNewRoomCallback(ShareResult result, const std::string& shareTarget);

    std::string roomName_;
    std::string sharedRegion_;
};

}  // namespace swingshot
