#pragma once
#include <string>
#include <string_view>

namespace swingshot {

/// One request to enter the private-room scene (host a new room, or join one from a link), made by
/// the scene that starts it and consumed by the private-room scene before its first frame.
/// Process-wide; main thread only.
class PrivateRoomInfo {
public:
    PrivateRoomInfo() = delete;

    /// The player arrives through an invite link.
    static bool HasLink() { return hasLink_; }
    /// The player arrives as the host of a new room.
    static bool IsHost() { return isHost_; }
    /// The room to host or join.
    static const std::string& RoomName() { return roomName_; }
    /// The room service region to connect to (may be empty: the default one).
    static const std::string& Region() { return region_; }

    /// A guest's request from a link.
    static void SetLinkInfo(std::string_view roomName, std::string_view region);
    /// A host's request after sharing.
    static void SetHostInfo(std::string_view roomName, std::string_view region);
    /// No request.
    static void Clear();

private:
    static inline bool hasLink_ = false;
    static inline bool isHost_ = false;
    static inline std::string roomName_;
    static inline std::string region_;
};

}  // namespace swingshot
