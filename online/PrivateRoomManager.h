#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/RoomTypes.h"
#include "online/RoomListenerComponent.h"

namespace swingshot {

class PlayerDisplay;

/// The private-room scene: connects to the host's region, hosts or joins the invisible room named
/// by the invite (whoever comes first creates it), shows who is in it, and once it is full the room
/// host loads the game scene for both. A disconnect while the scene is open connects again.
class PrivateRoomManager : public RoomListenerComponent {
public:
    /// Players per private room. Scene data.
    uint8_t maxPlayers = 2;
    /// Become ready on its own as soon as the room is full. Scene data.
    bool readyWhenRoomFull = true;
    /// Seconds between ready and the load of the game scene.
    float readyDelay = 2;
    /// The room's players changed.
    engine::Event<const std::vector<engine::RoomPlayer>&> OnPlayersChanged;
    /// The room is ready and the match is about to start.
    engine::Event<> OnReady;
    /// This client is in the room.
    engine::Event<> OnRoomReady;
    /// Hosting, joining or starting failed.
    engine::Event<> OnError;
    /// One golfer with name plate per room player, in the room's order. Scene data.
    std::vector<PlayerDisplay*> playerDisplays;

    /// Switches on the room service's automatic scene sync.
    void Awake() override;
    /// Takes the request of PrivateRoomInfo (and clears it), then connects to its region.
    void Start() override;

    /// Leaves the room (keeping the seat) and goes back to the main menu behind the fade.
    void Cancel();
    /// Raises OnReady; the room host then loads the game scene after `readyDelay`.
    void Ready();

    const std::string& roomName() const { return roomName_; }
    const std::string& region() const { return region_; }
    bool hostRoomWhenConnectedAndReady() const { return hostRoomWhenConnectedAndReady_; }
    bool joinRoomWhenConnectedAndReady() const { return joinRoomWhenConnectedAndReady_; }

    void OnDisconnected(engine::DisconnectCause cause) override;
    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnPlayerEnteredRoom(const engine::RoomPlayer& player) override;
    void OnPlayerLeftRoom(const engine::RoomPlayer& player) override;
    void OnPlayerPropertiesUpdated(const engine::RoomPlayer& player, const engine::NetTable& changed) override;

private:
    void ConnectToHostRegion();
    void HostNewRoom();
    void JoinExistingRoom();
    void JoinOrCreateRoom();
    void CheckReady();
    void LoadGameScene();
    void RefreshPlayers();
    void HideDisplays();
    bool InSameRegion() const;

    bool hostRoomWhenConnectedAndReady_ = false;
    bool joinRoomWhenConnectedAndReady_ = false;
    std::string roomName_;
    std::string region_;
};

}  // namespace swingshot
