#pragma once
#include <string>

#include "online/RoomListenerComponent.h"

namespace engine {
class Scene;
}

namespace swingshot {

inline constexpr const char* kRematchRehearsalSceneName = "RematchRehearsal";

/// Stands in for an online match that ended with both players still in their room, so the
/// rematch offer can be tried by hand or by a test: both copies join the hidden room `roomName`,
/// fill the roster from it (the room host wins), and the room host then takes both to the
/// game-over scene by the room-synchronised load.
class RematchRehearsal : public RoomListenerComponent {
public:
    /// The room both copies meet in. Scene data.
    std::string roomName;
    /// Seconds between a full room and the room host's load.
    float loadDelay = 1;

    void Awake() override;
    void Start() override;

    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(const engine::RoomPlayer& player) override;
    void OnPlayerPropertiesUpdated(const engine::RoomPlayer& player, const engine::NetTable& changed) override;
    void OnJoinRoomFailed(int code, const std::string& message) override;

private:
    void FillRoster();
    void CheckFull();
    bool loading_ = false;
};

/// The rehearsal scene ("RematchRehearsal"); the room's name comes from the environment variable
/// SWINGSHOT_REHEARSAL_ROOM ("rematch-rehearsal" when unset).
void BuildRematchRehearsal(engine::Scene& scene);

}  // namespace swingshot
