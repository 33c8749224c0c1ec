/*
 * Holds a single request in process-wide statics. Each function overwrites all four values, so
 * nothing of an earlier request survives and the host and link flags are never both true.
 */
#include "online/PrivateRoomInfo.h"

namespace swingshot {

void PrivateRoomInfo::SetLinkInfo(std::string_view roomName, std::string_view region) {
    roomName_ = roomName;
    region_ = region;
    isHost_ = false;
    hasLink_ = true;
}

void PrivateRoomInfo::SetHostInfo(std::string_view roomName, std::string_view region) {
    roomName_ = roomName;
    region_ = region;
    isHost_ = true;
    hasLink_ = false;
}

void PrivateRoomInfo::Clear() {
    roomName_.clear();
    region_.clear();
    isHost_ = false;
    hasLink_ = false;
}

}  // namespace swingshot
