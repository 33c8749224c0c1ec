#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The realtime room service as the game sees it: connection, rooms, player properties, remote
/// calls, the room host, synchronised loads, the shared clock. Implementations: the offline
/// simulation (in process) and the network client of the room server.
///
/// Every notification is delivered on the main thread, from the frame loop.
class RoomService {
public:
    virtual ~RoomService() = default;

    /// The local player's nickname, visible to others in a room.
    virtual void SetNickname(std::string_view nickname) = 0;
    virtual const std::string& nickname() const = 0;
};

/// The in-process offline room service.
std::unique_ptr<RoomService> MakeOfflineRoomService();

}  // namespace engine
